#pragma once
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "engine/services/FontLocator.h"

namespace Quillfen::App {

// What a --level or dump argument names: a whole number is a level number, anything else
// the path of a level file.
struct LevelArgument {
    std::optional<long long> number;
    std::string file;
};
LevelArgument ParseLevelArgument(const std::string& text);

// The files the game needs before it opens a window, checked against the assets at root:
// sprites (without them nothing is drawn) and a font for the text exit with status 2 and a
// line naming what is missing; missing sounds only mute the game, with one line that says so
// when a sound device was wanted. Returns 0 or 2.
// The font files found are remembered in rememberFontsIn (when given) for the next start.
struct StartFiles {
    bool muted = false;  // no sounds: do not open a sound device
    Engine::FontLocator::GameFaces faces;
};
int CheckStartFiles(const std::filesystem::path& root, bool wantSound, StartFiles& found, std::ostream& err,
                    const std::string& rememberFontsIn = {});

// Every picture the board's pieces, layers and cells are drawn with (PiecePictures) is there
// under root and can be drawn: one that is missing or broken would leave those pieces
// invisible, so the start ends with a line naming it and status 2. Returns 0 or 2.
int CheckPiecePictures(const std::filesystem::path& root, std::ostream& err);

}  // namespace Quillfen::App
