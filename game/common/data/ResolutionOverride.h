#pragma once
#include <string>
#include <string_view>

namespace Quillfen::Game::Common {

// Camera zoom and interface scaling for one exact screen size in pixels.
struct ResolutionOverride {
    static constexpr std::string_view kTypeName = "Quillfen.Game.Common.ResolutionOverride";

    std::string name;  // a label for people; nothing reads it
    int width = 0;
    int height = 0;
    float zoomLevel = 0.0f;
    float canvasScalingMatch = 0.0f;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("width", width);
        v("height", height);
        v("zoomLevel", zoomLevel);
        v("canvasScalingMatch", canvasScalingMatch);
    }
};

}  // namespace Quillfen::Game::Common
