#pragma once
#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace Quillfen::Engine {

// Every message the game writes on stderr starts with the program's name, so that
// a player or a log can tell the game's lines from other programs'.
inline constexpr std::string_view kMessagePrefix = "quillfen: ";

// Writes one message on stderr: the prefix (unless the message starts with it), the
// message and a newline.
void PrintMessage(std::string_view message);

// A stream buffer that passes whole lines on to another, starting each line that
// does not start with the prefix already with it. A last line without its newline
// goes on when the buffer is flushed at its end. Threads may write at once: each
// character goes to the line begun, so lines that two threads write at the same time
// can mix, as they do on a plain stream, but the buffer stays sound.
class PrefixedLines : public std::streambuf {
public:
    explicit PrefixedLines(std::streambuf* target) : target_(target) {}
    ~PrefixedLines() override { Finish(); }
    // Passes on the line begun, if any, and the target's flush.
    void Finish();

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;

private:
    void PassLine();
    void Put(char c);
    std::streambuf* target_;
    std::mutex lock_;
    std::string line_;
};

// For its lifetime std::cerr and SDL's log go through the prefix: what the game,
// its libraries' messages passed on by SDL and the command-line parser write.
class PrefixedErrorOutput {
public:
    PrefixedErrorOutput();
    ~PrefixedErrorOutput();
    PrefixedErrorOutput(const PrefixedErrorOutput&) = delete;
    PrefixedErrorOutput& operator=(const PrefixedErrorOutput&) = delete;

private:
    std::streambuf* original_;
    PrefixedLines lines_;
};

}  // namespace Quillfen::Engine
