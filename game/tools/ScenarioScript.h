#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/common/board/BoardText.h"

namespace Quillfen::Game::Tools {

// The text of a scenario, read before anything runs: one command a line, '#' starts a
// comment (in board rows, a word starting with '#' other than the hole "##"). Every command
// is a row of one table with the kinds of its arguments, so a line is taken only when it
// means exactly what the table says: the right number of arguments, each of its kind.
namespace ScenarioScript {

enum class ArgKind {
    Integer,  // a whole number ("-2", "14")
    Seed,     // a whole number from 0 to 4294967295
    Seconds,  // a finite number of seconds from 0 to 3600 ("0.5", "2")
    Word,     // anything without spaces (a token, a level, a file)
    Text,     // the rest of the line as written, spaces and all (last only)
};

struct Command {
    std::string_view name;
    std::vector<ArgKind> args;
    std::string_view usage;    // "tap X Y"
    bool needsBoard = false;   // only after a "level" or "open" command
    std::size_t optional = 0;  // how many of the last arguments may be left out
};

// Every command a scenario may use.
const std::vector<Command>& Commands();
const Command* FindCommand(std::string_view name);

struct Arg {
    std::string text;
    long long integer = 0;  // for Integer and Seed
    double seconds = 0;     // for Seconds
};

struct Step {
    int line = 0;  // 1-based
    const Command* command = nullptr;
    std::vector<Arg> args;
    Common::BoardText::Grid grid;  // for "board": its rows
};

// Reads every line. On a malformed one returns nothing and sets error to "line N: reason"
// (one line number, that of the line at fault). levelLoaded: a level is on already (a runner
// given more lines), so commands on the board may come before any "level".
std::optional<std::vector<Step>> Parse(const std::vector<std::string>& lines, std::string& error,
                                       bool levelLoaded = false);

}  // namespace ScenarioScript
}  // namespace Quillfen::Game::Tools
