/*
 * Stores a window's placement as a small JSON object, reads it back with range checks, and does
 * the arithmetic for reopening the window where it stood. Nothing is kept between calls: the
 * offset that MeasureFrameOffset returns has to be handed to PlaceToAskFor by the caller.
 */
#include "engine/platform/sdl/WindowPlacement.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/services/DataFolder.h"
#include "engine/services/TextFile.h"

namespace Quillfen::Engine {

std::optional<SdlPlatform::Placement> LoadWindowPlacement(const std::filesystem::path& file) {
    // A pipe or a device put in its place is not waited on.
    const TextFileRead read = ReadTextFile(file, 64u << 10);
    if (!read.text) return std::nullopt;
    // With exceptions off, malformed text gives a discarded value, which fails the object check
    // below.
    const auto j = nlohmann::json::parse(*read.text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    SdlPlatform::Placement p;
    auto integer = [&j](const char* key, int& out, int min, int max) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_number_integer()) return false;
        // Checked at full width before narrowing: 4294967297 cast straight to int would pass as 1.
        const auto v = it->get<long long>();
        if (v < min || v > max) return false;
        out = static_cast<int>(v);
        return true;
    };
    constexpr int kFar = 1 << 20;  // window coordinates beyond any desktop
    if (!integer("x", p.x, -kFar, kFar) || !integer("y", p.y, -kFar, kFar) || !integer("width", p.width, 1, kFar) ||
        !integer("height", p.height, 1, kFar))
        return std::nullopt;
    // Optional, unlike the four numbers: if absent or not a boolean, it stays false and the
    // placement still loads.
    if (auto it = j.find("fullscreen"); it != j.end() && it->is_boolean()) p.fullscreen = it->get<bool>();
    return p;
}

bool SaveWindowPlacement(const std::filesystem::path& file, const SdlPlatform::Placement& p) {
    // Loading would reject such a size, so the old file is kept.
    if (p.width <= 0 || p.height <= 0) return false;
    const nlohmann::ordered_json j = {
        {"x", p.x}, {"y", p.y}, {"width", p.width}, {"height", p.height}, {"fullscreen", p.fullscreen}};
    // Written beside and renamed over the old file: a crash leaves one or the other.
    return ReplaceFileContents(file, j.dump() + "\n");
}

FrameOffset MeasureFrameOffset(int askedX, int askedY, int landedX, int landedY) {
    const int dx = landedX - askedX, dy = landedY - askedY;
    // One axis too far drops both: asked (100, 100), landed (101, 137) gives {1, 37}, but landed
    // (400, 137) gives {0, 0}.
    if (std::abs(dx) > kLargestFrame || std::abs(dy) > kLargestFrame) return {};
    return {dx, dy};
}

SdlPlatform::Placement PlaceToAskFor(SdlPlatform::Placement windowed, FrameOffset frame) {
    windowed.x -= frame.x;
    windowed.y -= frame.y;
    return windowed;
}

bool CoversDisplay(const SdlPlatform::Placement& w, const DisplayBounds& d) {
    // Without this, a display of size zero would count as covered by any window.
    if (d.width <= 0 || d.height <= 0) return false;
    return w.width >= d.width && w.height >= d.height;
}

}  // namespace Quillfen::Engine
