#pragma once
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"

namespace Quillfen::Engine {

// An orthographic camera looking at the world from its transform's position.
// World y points up, screen y points down (pixels, origin top-left). The screen
// is the context's screenWidth x screenHeight.
class Camera : public Component {
public:
    // No Update or LateUpdate: the frame passes it by.
    Camera() { frameHooks_ = false; }
    // What the camera sees this frame, for converting many points at once.
    struct View {
        Vec2 position;
        float rotation = 0.0f;
        float pixelsPerUnit = 1.0f;
        Vec2 screen;
        Vec2 WorldToScreen(Vec2 world) const {
            Vec2 v = world - position;
            if (rotation != 0.0f) v = Rotate(v, -rotation);
            return {screen.x * 0.5f + v.x * pixelsPerUnit, screen.y * 0.5f - v.y * pixelsPerUnit};
        }
    };
    View view() const { return {transform()->position(), transform()->rotation(), PixelsPerUnit(), ScreenSize()}; }

    float orthographicSize = 5.0f;  // half the visible world height
    Color backgroundColor = Color::Hex(0x1E2A44);

    Vec2 ScreenToWorldPoint(Vec2 screenPx) const;
    Vec2 WorldToScreenPoint(Vec2 world) const;
    // Screen pixels per world unit.
    float PixelsPerUnit() const;
    // The world rectangle the camera sees (for an unrotated camera).
    Rect ViewRect() const;
    Vec2 ScreenSize() const;
    float aspect() const;

    // Enabling a camera makes it the context's main camera.
    void OnEnable() override;
    void OnDisable() override;
    static Camera* main();
};

}  // namespace Quillfen::Engine
