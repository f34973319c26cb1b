#pragma once
#include <string>

#include "engine/motion/AnimatedVisual.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"

namespace Quillfen::Engine {

// Draws one sprite asset in the world at its object's transform.
class SpriteRenderer : public Component, public AnimatedVisual {
public:
    SpriteRenderer() {
        frameHooks_ = false;
        visual_ = this;
    }
    static constexpr float kPixelsPerUnit = 100.0f;  // an SVG drawn for a 128 px cell is 1.28 units

    std::string sprite;            // asset name (assets/sprites/<name>.svg)
    Color color = Color::White();  // tint and alpha
    int sortingOrder = 0;          // higher draws later; equal orders draw in creation order
    bool flipX = false, flipY = false;
    Vec2 size{0.0f, 0.0f};   // world units; zero means the sprite's native size / kPixelsPerUnit
    Vec2 pivot{0.5f, 0.5f};  // the point of the sprite that sits on the transform (0,0 bottom-left)
    // A plain rectangle of `color` over `size` instead of a sprite: no texture
    // to rasterise or stretch, whatever its size (masks, backdrops).
    bool solid = false;

    // The size in world units before the transform's scale (resolving the native size).
    Vec2 DrawSize() const;
    // World-space axis-aligned rectangle (x, y = bottom-left corner) including
    // the transform's position, rotation and scale.
    Rect bounds() const;

    // The item for this frame as the camera sees it; false when nothing shows.
    bool MakeDrawItem(const Camera::View& view, DrawItem& out) const;

    void SetAnimatedAlpha(float alpha) override { animatedAlpha_ = alpha; }
    void SetAnimatedGlow(float glow) override { animatedGlow_ = glow; }
    float animatedAlpha() const { return animatedAlpha_; }
    float animatedGlow() const { return animatedGlow_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    float animatedAlpha_ = 1.0f;
    float animatedGlow_ = 0.0f;
    mutable std::string resolvedSprite_;
    mutable Vec2 nativeSize_{};
};

}  // namespace Quillfen::Engine
