#pragma once
#include <iosfwd>
#include <string>

namespace Quillfen::App {

struct ReplayCommandOptions {
    std::string assetsDir;
    const char* argv0 = nullptr;
    std::string file;
    bool window = false;        // show it in a window
    double speed = 1;           // with window: game frames a shown frame
    bool frameByFrame = false;  // headless: no fast stepping
};

// `quillfen replay FILE`: plays every game of a replay file again (headless, or in a
// window at a speed) and prints one JSON line a game with its result. Returns 0 when
// every game ends as recorded; 1 with one line naming the game and the difference when
// one does not, or when the file or its level cannot be read; 2 when the assets cannot
// be found or no window can open.
int RunReplayCommand(const ReplayCommandOptions& options, std::ostream& out, std::ostream& err);

}  // namespace Quillfen::App
