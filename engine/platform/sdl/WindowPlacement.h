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

}  // namespace Quillfen::Engine
