/*
 * Turns the lines of a scenario into checked steps before anything is played. Parse splits a line
 * into words, looks the first one up in the command table, and reads the arguments by the kinds
 * listed there, so the table decides how many words a command takes and how they are converted.
 * The first problem ends the parse with a message and no steps. A "board" line also consumes the
 * rows below it, which the board text parser turns into a grid held by the step. The state carried
 * from line to line is whether a level has been opened yet.
 */
#include "game/tools/ScenarioScript.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

namespace Quillfen::Game::Tools::ScenarioScript {

namespace {

using K = ArgKind;

constexpr double kMaxWait = 3600.0;  // an hour of virtual time is more than any scenario needs

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Cuts at the first '#' wherever it stands, so an argument can't hold one: "click A#1" reads as
// "click A".
std::string StripComment(const std::string& line) {
    const auto hash = line.find('#');
    return hash == std::string::npos ? line : line.substr(0, hash);
}

std::string StripBoardComment(const std::string& line) { return Common::BoardText::StripComment(line); }

std::string Quoted(const std::string& text) {
    std::string quoted(1, '"');
    quoted.append(text, 0, 40);
    if (text.size() > 40) quoted.append("...");
    quoted.push_back('"');
    return quoted;
}

// Keeps the raw text in arg.text for every kind, then converts it where the kind is numeric. On
// failure, why gets the reason without a line number, which Parse adds.
bool ReadArg(ArgKind kind, const std::string& text, Arg& arg, std::string& why) {
    arg.text = text;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    switch (kind) {
        case K::Integer: {
            const auto [end, error] = std::from_chars(first, last, arg.integer);
            // Demanding end == last rejects a number with a tail, such as "12x". A minus sign is
            // accepted here, and whether a cell lies on the board isn't checked at this stage.
            if (error == std::errc() && end == last) return true;
            why = Quoted(text) + " is not a whole number";
            return false;
        }
        case K::Seed: {
            unsigned long long value = 0;
            const auto [end, error] = std::from_chars(first, last, value);
            // Read into a wider type so that 4294967296 parses and is then refused by the range
            // test. The unsigned read refuses a minus sign by itself.
            if (error == std::errc() && end == last && value <= std::numeric_limits<std::uint32_t>::max()) {
                arg.integer = static_cast<long long>(value);
                return true;
            }
            why = Quoted(text) + " is not a seed (a whole number from 0 to 4294967295)";
            return false;
        }
        case K::Seconds: {
            const auto [end, error] = std::from_chars(first, last, arg.seconds);
            // from_chars also accepts "inf" and "nan", hence the isfinite test.
            if (error == std::errc() && end == last && std::isfinite(arg.seconds) && arg.seconds >= 0 &&
                arg.seconds <= kMaxWait)
                return true;
            why = Quoted(text) + " is not a time from 0 to 3600 seconds";
            return false;
        }
        case K::Word:
        case K::Text:
            return true;
    }
    return false;
}

// The line after its first `skip` words, as written (names and values with spaces). Words
// are parted by the same white space as Words() parts them.
std::string Rest(const std::string& line, std::size_t skip) {
    constexpr const char* kSpace = " \t\n\v\f\r";
    std::size_t at = 0;
    for (std::size_t w = 0; w < skip; ++w) {
        // One pass steps over leading space and then over a word. If the line ends with that word,
        // nothing is left to return.
        at = line.find_first_not_of(kSpace, at);
        at = line.find_first_of(kSpace, at);
        if (at == std::string::npos) return "";
    }
    at = line.find_first_not_of(kSpace, at);
    if (at == std::string::npos) return "";
    // Trailing space is dropped but inner spacing stays. For "click  Play now " with skip 1, at is
    // 7 and end is 14, which gives the 8 characters "Play now".
    const std::size_t end = line.find_last_not_of(kSpace);
    return line.substr(at, end - at + 1);
}

std::string Numbered(int line, const std::string& reason) { return "line " + std::to_string(line) + ": " + reason; }

}  // namespace

// Steps keep pointers into this table, so it's built once and must not change afterwards. The
// trailing values are needsBoard and the number of arguments that may be left out from the end.
const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"seed", {K::Seed}, "seed N"},
        {"level", {K::Word}, "level LEVEL"},
        {"open", {K::Word}, "open LEVEL"},
        {"board", {}, "board (then the rows of the board text)", true},
        {"place", {K::Integer, K::Integer, K::Word}, "place X Y TOKEN", true},
        {"tap", {K::Integer, K::Integer}, "tap X Y", true},
        {"press", {K::Integer, K::Integer}, "press X Y", true},
        {"move", {K::Integer, K::Integer}, "move X Y", true},
        {"release", {}, "release", true},
        {"key", {K::Word}, "key NAME"},
        {"setting", {K::Word, K::Word}, "setting reduced_motion|high_contrast|tutorial 0|1"},
        {"wait", {K::Seconds}, "wait SECONDS"},
        {"settle", {}, "settle", true},
        {"clock", {K::Word, K::Word}, "clock YYYY-MM-DD HH:MM:SS"},
        {"pause", {}, "pause"},
        {"resume", {}, "resume"},
        {"quit", {}, "quit"},
        {"screenshot", {K::Word}, "screenshot FILE.png"},
        {"click", {K::Text}, "click NAME"},
        {"pref", {K::Word, K::Text}, "pref KEY [VALUE]", false, 1},
        {"popup", {K::Word}, "popup NAME"},
        {"screen", {K::Integer, K::Integer}, "screen WIDTH HEIGHT"},
        {"ui", {}, "ui"},
        {"start", {}, "start"},
        {"scene", {K::Word}, "scene HomeScene|LevelScene|GameScene"},
        {"back", {}, "back"},
        {"menu", {}, "menu"},
        {"autoplay", {}, "autoplay"},  // the level open now, however it was opened
        {"dump", {}, "dump", true},
    };
    return commands;
}

// The match is exact and case-sensitive; an unknown name gives null.
const Command* FindCommand(std::string_view name) {
    for (const Command& command : Commands())
        if (command.name == name) return &command;
    return nullptr;
}

// Pass levelLoaded as true when a level is already open, so that board commands are accepted from
// the first line. Empty input gives an empty list, not a failure.
std::optional<std::vector<Step>> Parse(const std::vector<std::string>& lines, std::string& error, bool levelLoaded) {
    std::vector<Step> steps;
    bool level = levelLoaded;
    // Tells where board rows stop: a row whose first word is a command name ends the board. The
    // index must be within lines.
    auto startsCommand = [&](std::size_t index) {
        const auto words = Words(StripBoardComment(lines[index]));
        return !words.empty() && FindCommand(words[0]);
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int lineNo = static_cast<int>(i) + 1;
        const auto words = Words(StripComment(lines[i]));
        if (words.empty()) continue;
        const Command* command = FindCommand(words[0]);
        if (!command) {
            error = Numbered(
                lineNo, "unknown command " + Quoted(words[0]) +
                            (Common::BoardText::IsPieceToken(words[0]) ? " (board rows follow a \"board\" line)" : ""));
            return std::nullopt;
        }
        // A Text argument takes the rest of the line, however many words it holds.
        const std::size_t most = command->args.size();
        // For "pref", most is 2 and one argument is optional, so least is 1.
        const std::size_t least = most - command->optional;
        const bool text = most > 0 && command->args.back() == K::Text;
        // Extra words belong to the Text argument, so the count is capped: "pref KEY a b" has
        // three words after the command but counts as 2. Other commands keep the true count and
        // fail if it's above most.
        const std::size_t given = text ? std::min(words.size() - 1, most) : words.size() - 1;
        if (given < least || given > most) {
            const std::string count = least == most ? std::to_string(most) : fmt::format("{} to {}", least, most);
            error = Numbered(lineNo, fmt::format("\"{}\" takes {} argument{}, found {} ({})", command->name, count,
                                                 most == 1 ? "" : "s", words.size() - 1, command->usage));
            return std::nullopt;
        }
        Step step;
        step.line = lineNo;
        step.command = command;
        for (std::size_t a = 0; a < given; ++a) {
            std::string why;
            Arg arg;
            const bool rest = command->args[a] == K::Text;
            // Skips the command and the arguments before this one, so the value of "pref KEY a b"
            // is read with a skip of 2.
            if (!ReadArg(command->args[a], rest ? Rest(StripComment(lines[i]), a + 1) : words[a + 1], arg, why)) {
                error = Numbered(lineNo, std::string(command->usage) + ": " + why);
                return std::nullopt;
            }
            step.args.push_back(std::move(arg));
        }
        // Checked in script order without building anything: a "level" or "open" line further down
        // doesn't help.
        if (command->needsBoard && !level) {
            error = Numbered(lineNo, "no level yet: start with \"level LEVEL\"");
            return std::nullopt;
        }
        if (command->name == "level" || command->name == "open") level = true;
        if (command->name == "board") {
            // The rows run to the next command. One empty line may part the piece rows from
            // the layer rows; an empty line that no row follows ends the board.
            std::vector<std::string> rows;
            std::size_t j = i + 1;
            bool parted = false;
            while (j < lines.size()) {
                const std::string row = StripBoardComment(lines[j]);
                if (Words(row).empty()) {
                    std::size_t next = j + 1;
                    while (next < lines.size() && Words(StripBoardComment(lines[next])).empty()) ++next;
                    // Stops at a second gap, at a gap before the first row, and at one followed by
                    // a command or the end of the text. Testing for the end first keeps
                    // startsCommand within range.
                    if (parted || rows.empty() || next == lines.size() || startsCommand(next)) break;
                    parted = true;
                    rows.insert(rows.end(), next - j, std::string());
                    j = next;
                    continue;
                }
                if (startsCommand(j)) break;
                rows.push_back(row);
                ++j;
            }
            if (rows.empty()) {
                error = Numbered(lineNo, "no board rows follow \"board\"");
                return std::nullopt;
            }
            auto grid = Common::BoardText::Parse(rows, error, lineNo + 1);
            if (!grid) return std::nullopt;
            step.grid = std::move(*grid);
            // j is the first line the board didn't take, and the loop's own increment moves i onto
            // it.
            i = j - 1;
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

}  // namespace Quillfen::Game::Tools::ScenarioScript
