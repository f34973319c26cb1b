#pragma once
#include <filesystem>
#include <optional>

#include "engine/platform/sdl/SdlPlatform.h"

namespace Quillfen::Engine {

// The window's place and size between runs: "window.json" in the data folder.
inline constexpr const char* kWindowFile = "window.json";

// Nothing when the file is missing or not a sound placement (it is then ignored).
std::optional<SdlPlatform::Placement> LoadWindowPlacement(const std::filesystem::path& file);
// False when the file could not be written (the game goes on).
bool SaveWindowPlacement(const std::filesystem::path& file, const SdlPlatform::Placement& placement);

// Under a window manager a window asked for at (x, y) may land lower and further right:
// the manager puts its frame there and the game's area under the title bar. The frame's
// offset is how far it landed from where it was asked for; a place to ask for next time
// is the window's place less that offset, or the window would creep down by a title bar
// on every start. A larger jump is the manager placing the window itself, not a frame.
struct FrameOffset {
    int x = 0, y = 0;
    bool operator==(const FrameOffset&) const = default;
};
inline constexpr int kLargestFrame = 100;  // pixels
FrameOffset MeasureFrameOffset(int askedX, int askedY, int landedX, int landedY);
SdlPlatform::Placement PlaceToAskFor(SdlPlatform::Placement windowed, FrameOffset frame);

// A display's size in window coordinates.
struct DisplayBounds {
    int width = 0, height = 0;
};
// A window as large as its display is full screen (or what is left of it where no
// window manager brings the window back), not a size to open a window at.
bool CoversDisplay(const SdlPlatform::Placement& window, const DisplayBounds& display);

}  // namespace Quillfen::Engine
