#pragma once
#include <array>

#include "engine/render/Draw.h"
#include "engine/ui/Affine2.h"

namespace Quillfen::Engine {

// Where one interface object lies and how it is seen, as the canvas walk finds it.
// Local space: canvas units, y up, origin at the object's pivot.
struct UiNode {
    Affine2 toCanvas;            // local -> canvas units (origin bottom-left of the canvas, y up)
    Rect rect;                   // the object's rectangle in local space
    float scaleFactor = 1.0f;    // pixels per canvas unit
    float screenHeight = 0.0f;   // pixels
    float alpha = 1.0f;          // product of the enclosing canvas groups
    bool blocksRaycasts = true;  // every enclosing group blocks raycasts
    Vec2 animatedScale{1, 1};    // of the scale, the part animators add on the way down (DrawItem::restScale)
    bool hasClip = false;        // clipped by an enclosing mask
    Rect clip;                   // screen pixels

    Vec2 CanvasToScreen(Vec2 p) const { return {p.x * scaleFactor, screenHeight - p.y * scaleFactor}; }
    Vec2 ScreenToCanvas(Vec2 p) const { return {p.x / scaleFactor, (screenHeight - p.y) / scaleFactor}; }
    Vec2 LocalToScreen(Vec2 local) const { return CanvasToScreen(toCanvas.Apply(local)); }
    bool ScreenToLocal(Vec2 screen, Vec2& local) const;

    // Corners of a local rectangle on screen: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec2, 4> ScreenCorners(const Rect& local) const;
    // Screen-aligned bounds of a local rectangle.
    Rect ScreenBounds(const Rect& local) const;

    // A draw item covering a local rectangle: its unrotated screen rectangle, the
    // rotation about the object's pivot, a vertical flip for a mirrored object, and the clip.
    DrawItem MakeItem(const Rect& local) const;
    // The object's rectangle contains the screen point, and the clip (if any) does too.
    bool Contains(Vec2 screen) const;
    // Scale of local units along the object's y axis, in pixels (font sizes).
    float PixelScaleY() const;
};

// Intersection of two rectangles; empty (w = h = 0) when they do not overlap.
Rect IntersectRects(const Rect& a, const Rect& b);

}  // namespace Quillfen::Engine
