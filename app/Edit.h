#pragma once
#include <iosfwd>
#include <string>

namespace Quillfen::App {

struct EditOptions {
    std::string level;  // a level number (of the game's levels), a level file, or
                        // empty: a new level
    std::string assetsDir;
    const char* argv0 = nullptr;
    bool headless = false;
    long frames = -1;
    std::string screenshot;
    int width = 1600, height = 900;  // the window (or headless screen)
    int games = 1000;                // of the live estimate
    int jobs = 4;
    bool noEstimate = false;
    std::string estimate;  // --estimate FILE: no window; play the estimate's games
                           // and print its figures
};

// `quillfen edit [LEVEL]`: the level editor in a window (or headless, for
// screenshots). With --estimate FILE: plays the editor's estimate of a level
// file headless and prints the figures after each batch and the time taken.
// Returns the exit status.
int RunEdit(const EditOptions& options, std::ostream& out, std::ostream& err);

}  // namespace Quillfen::App
