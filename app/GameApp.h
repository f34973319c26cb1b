#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace Quillfen::App {

struct Options {
    std::string dataDir;
    std::string assetsDir;
    std::optional<uint32_t> seed;
    bool headless = false;
    long frames = -1;
    std::string screenshot;
    std::string level;             // open this level's board: a number or a level file (empty: none)
    bool checkInvariants = false;  // check the board's rules after every frame
    int width = 0, height = 0;     // headless screen size; 0 keeps 540 x 960
    bool reducedMotion = false;    // for this run, whatever the stored setting says
    bool highContrast = false;
    bool fullscreen = false;
    // The local wall clock starts here and moves with the game's time (virtual
    // time when headless); the machine's clock when unset.
    std::optional<std::chrono::system_clock::time_point> clock;
    bool cursor = false;  // draw the hand cursor whatever the settings say
    bool demo = false;    // the engine's demo scene instead of the game
    // Headless: large pictures are kept in this folder in the size they are
    // first drawn, as a window keeps them in its cache folder (the package
    // ships them).
    std::string writeSpriteCache;
    const char* argv0 = nullptr;
};

// Starts the game in a window (or headless) and runs it. Returns the exit status.
int RunGame(const Options& options);

// `quillfen dump LEVEL`: builds the board as the game does and prints it (LEVEL is a number
// or a level file, as for --level).
int RunDump(const std::string& level, const Options& options);

}  // namespace Quillfen::App
