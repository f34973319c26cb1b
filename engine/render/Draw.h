#pragma once
#include <string>
#include <vector>

#include "engine/scene/Math.h"

namespace Quillfen::Engine {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// One thing to draw this frame, in screen pixels (origin top-left, y down).
// The world (sprites, particles) and the interface (images, texts) both turn
// themselves into items; the renderer draws them in list order.
struct DrawItem {
    enum class Kind { Sprite, Text, Rect } kind = Kind::Sprite;
    Rect dst;                // unrotated destination rectangle
    Vec2 pivot{0.5f, 0.5f};  // rotation centre, relative to dst (0,0 top-left .. 1,1 bottom-right)
    float rotation = 0.0f;   // degrees, counter-clockwise as seen on screen
    Color color;             // tint and alpha
    bool flipX = false, flipY = false;
    bool additive = false;  // adds its colour to what lies below (glows, sparkles)

    // Sprite: asset name (assets/sprites/<name>.svg), rasterised at the drawn size.
    std::string sprite;
    FillMethod fill = FillMethod::None;
    float fillAmount = 1.0f;  // 0..1
    int fillOrigin = 0;       // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial: 0 top
    bool fillClockwise = true;

    // Text: laid out inside dst.
    std::string text;
    float fontPx = 32.0f;
    // Best fit: a text too large for dst is drawn smaller, down to this size (0: never).
    float minFontPx = 0.0f;
    bool bold = true;
    TextAlign align = TextAlign::MiddleCenter;
    float outlinePx = 0.0f;
    Color outlineColor = Color::Black();  // its alpha is further multiplied by the item's, as the fill's is

    // Items are clipped to this rectangle when set (scroll views).
    bool hasClip = false;
    Rect clip;

    // The scale an animation adds to the item now (a popup growing in): a sprite
    // is rasterised at its size at rest, dst / restScale, and scaled to dst, so
    // the sizes the animation passes through cost no rasterisation.
    Vec2 restScale{1.0f, 1.0f};

    // A looping decoration (a glow that turns, a marker that bobs): a frame in
    // which only such items changed is idle motion, not activity.
    bool idle = false;

    bool operator==(const DrawItem&) const = default;
};

using DrawList = std::vector<DrawItem>;

}  // namespace Quillfen::Engine
