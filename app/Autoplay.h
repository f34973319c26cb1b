#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>

namespace Quillfen::App {

struct AutoplayOptions {
    std::string assetsDir;
    const char* argv0 = nullptr;
    int level = 1;
    std::string levelFile;  // a level file instead of "Levels/<level>"
    int runs = 1;
    uint32_t seed = 1;  // games use seed, seed + 1, ...
    bool checkInvariants = false;
    // Plays every game a second time frame by frame and requires the same result.
    bool verify = false;
    // Writes every game as a replay to this file, one after another.
    std::string record;
};

// `quillfen --level N --headless --autoplay`: the bot plays `runs` games of the
// level (a number or a level file), each in a fresh context, and prints one JSON
// line per game; with `record`, the games go to that file as replays. Returns 0;
// 1 when the level is missing or unreadable, a rule of the board broke, a task
// failed, a verified game differed or the replays could not be written; 2 when the
// assets cannot be found.
int RunAutoplay(const AutoplayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace Quillfen::App
