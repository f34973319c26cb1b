#pragma once
#include <string>
#include <vector>

#include "engine/scene/Object.h"

namespace Quillfen::Engine {
class Image;
class CanvasScaler;
}  // namespace Quillfen::Engine

namespace Quillfen::Core {

// Shows one of two sprites on the image of its object (on/off switches).
class SpriteSwapper final : public Engine::Component {
public:
    std::string enabledSprite;
    std::string disabledSprite;
    Engine::Image* image = nullptr;

    void Awake() override;
    void SwapSprite();
    void SetEnabled(bool enabled);
    bool showsEnabled() const;
};

// Sets the application's target frame rate when it starts.
class SetFps final : public Engine::Component {
public:
    int fps = 60;
    void Start() override;
};

// Picks the canvas scaler's width-or-height match for the screen: the default,
// or the first override whose size is the screen's.
class AdjustCanvasToResolution final : public Engine::Component {
public:
    struct Override {
        int width = 0;
        int height = 0;
        float canvasScalingMatch = 0;
    };
    Engine::CanvasScaler* canvasScaler = nullptr;
    float defaultCanvasScalingMatch = 0;
    std::vector<Override> resolutionOverrides;

    void Awake() override;
    // The match for a screen of this size.
    float MatchFor(int screenWidth, int screenHeight) const;
};

}  // namespace Quillfen::Core
