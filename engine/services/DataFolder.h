#pragma once
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace Quillfen::Engine {

// One game at a time on a data folder: an exclusive lock on "<dataDir>/quillfen.lock", held
// for the life of this object and released when it ends (or when the process dies, so a
// crash never leaves the folder locked).
class DataFolderLock {
public:
    static constexpr const char* FileName = "quillfen.lock";

    enum class State {
        Held,           // this process has the folder
        HeldElsewhere,  // another process kept it for the whole wait
        NotLocked,      // no lock could be taken (a read-only folder, a file system without locks)
    };

    // Tries again every few milliseconds for up to `wait` while another process holds it.
    explicit DataFolderLock(const std::filesystem::path& dataDir,
                            std::chrono::milliseconds wait = std::chrono::milliseconds(0));
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State state() const { return state_; }
    // Why the folder is not locked (State::NotLocked); empty otherwise.
    const std::string& Problem() const { return problem_; }

private:
    int fd_ = -1;
    State state_ = State::NotLocked;
    std::string problem_;
};

// A file of the data folder written whole or not at all: the bytes go to a new temporary
// beside it (created exclusively under a fresh name, never through a link, so a link planted
// in the folder cannot send them anywhere else), which Commit renames over the file. A
// writer that is not committed removes its temporary.
class ReplacingFile {
public:
    explicit ReplacingFile(std::filesystem::path file);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // False once anything has failed (the temporary could not be made or written).
    bool Write(const void* data, std::size_t size);
    bool Write(std::string_view text) { return Write(text.data(), text.size()); }
    // Puts the written bytes in place of the file; false (and nothing changed) on failure.
    bool Commit();
    // What failed, empty when nothing did.
    const std::string& Problem() const { return problem_; }

private:
    void Fail(const char* doing);

    std::filesystem::path file_;
    std::filesystem::path temp_;
    int fd_ = -1;
    std::string problem_;
};

// `bytes` as the whole content of `file`, through a ReplacingFile.
bool ReplaceFileContents(const std::filesystem::path& file, std::string_view bytes);

}  // namespace Quillfen::Engine
