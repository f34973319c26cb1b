#pragma once
#include "engine/scene/Object.h"

namespace Quillfen::Engine {

// Scales a canvas with the screen. The interface is laid out for the reference
// resolution; on another screen the canvas unit is scaleFactor pixels, with
//   scaleFactor = exp(lerp(ln(screenW / refW), ln(screenH / refH), matchWidthOrHeight)),
// so 0 keeps the reference width filling the screen, 1 the reference height, and
// values between blend the two logarithmically.
class CanvasScaler final : public Component {
public:
    // No Update or LateUpdate: the frame passes it by.
    CanvasScaler() { frameHooks_ = false; }
    Vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;  // clamped to [0, 1]

    // Layout asks this many times a frame: the last answer is kept for the same inputs.
    float ScaleFactor(float screenWidth, float screenHeight) const {
        if (screenWidth != memo_.screenW || screenHeight != memo_.screenH || referenceResolution.x != memo_.refW ||
            referenceResolution.y != memo_.refH || matchWidthOrHeight != memo_.match) {
            memo_ = {screenWidth,
                     screenHeight,
                     referenceResolution.x,
                     referenceResolution.y,
                     matchWidthOrHeight,
                     ComputeScaleFactor(screenWidth, screenHeight, referenceResolution, matchWidthOrHeight)};
        }
        return memo_.factor;
    }
    // Falls back to 1 for an empty screen or reference size.
    static float ComputeScaleFactor(float screenWidth, float screenHeight, Vec2 reference, float match);

private:
    struct Memo {
        float screenW = -1, screenH = -1, refW = -1, refH = -1, match = -1, factor = 1;
    };
    mutable Memo memo_;
};

}  // namespace Quillfen::Engine
