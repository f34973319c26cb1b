#pragma once
#include "engine/Object.h"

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

    float ScaleFactor(float screenWidth, float screenHeight) const {
        return ComputeScaleFactor(screenWidth, screenHeight, referenceResolution, matchWidthOrHeight);
    }
    // Falls back to 1 for an empty screen or reference size.
    static float ComputeScaleFactor(float screenWidth, float screenHeight, Vec2 reference, float match);
};

}  // namespace Quillfen::Engine
