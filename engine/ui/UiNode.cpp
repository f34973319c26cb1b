/*
 * Converts between an object's local space, canvas units and screen pixels, where y changes
 * direction. Drawing goes from local to screen, with MakeItem splitting the map into the rotation,
 * scale and flip that a draw item holds; hit tests go back through the inverse map.
 */
#include "engine/ui/UiNode.h"

#include <algorithm>
#include <cmath>

namespace Quillfen::Engine {

bool UiNode::ScreenToLocal(Vec2 screen, Vec2& local) const {
    Affine2 inverse;
    // Tested first, since ScreenToCanvas divides by scaleFactor. On failure `local` is left unset.
    if (scaleFactor <= 0 || !toCanvas.Inverse(inverse)) return false;
    local = inverse.Apply(ScreenToCanvas(screen));
    return true;
}

std::array<Vec2, 4> UiNode::ScreenCorners(const Rect& r) const {
    return {LocalToScreen({r.x, r.y}), LocalToScreen({r.x, r.y + r.h}), LocalToScreen({r.x + r.w, r.y + r.h}),
            LocalToScreen({r.x + r.w, r.y})};
}

Rect UiNode::ScreenBounds(const Rect& local) const {
    const auto c = ScreenCorners(local);
    const Vec2 corners[4] = {c[0], c[1], c[2], c[3]};
    return Enclosing(corners);
}

float UiNode::PixelScaleY() const {
    const float sx = std::hypot(toCanvas.a, toCanvas.b);
    // The determinant is the area scale, so dividing by the x scale leaves the y scale: 6 / 2 = 3.
    const float sy = sx > 0 ? std::fabs(toCanvas.Determinant()) / sx : std::hypot(toCanvas.c, toCanvas.d);
    return sy * scaleFactor;
}

DrawItem UiNode::MakeItem(const Rect& r) const {
    DrawItem item;
    const Affine2& m = toCanvas;
    // Split the map into rotation and axis scales; a mirrored object shows as a flip in y.
    const float sx = std::hypot(m.a, m.b);
    const float det = m.Determinant();
    // Keeps the determinant's sign. An object mirrored in x (a = -1, d = 1) gives sy = -1 and a
    // half turn, which together make the same picture.
    const float sy = sx > 0 ? det / sx : std::hypot(m.c, m.d);
    item.rotation = (m.b == 0.0f && m.a >= 0.0f) ? 0.0f : std::atan2(m.b, m.a) / kDegToRad;
    item.flipY = sy < 0;
    const Vec2 pivot = LocalToScreen({0, 0});
    const float ax = sx * scaleFactor, ay = std::fabs(sy) * scaleFactor;
    const float left = pivot.x + r.x * ax;
    // Screen y runs down, so the top is normally the edge at r.y + r.h; flipped, it is the one at
    // r.y.
    const float top = item.flipY ? pivot.y + r.y * ay : pivot.y - (r.y + r.h) * ay;
    item.dst = {left, top, r.w * ax, r.h * ay};
    item.pivot = {item.dst.w > 0 ? (pivot.x - left) / item.dst.w : 0.5f,
                  item.dst.h > 0 ? (pivot.y - top) / item.dst.h : 0.5f};
    item.hasClip = hasClip;
    if (hasClip) item.clip = clip;
    item.restScale = animatedScale;
    return item;
}

bool UiNode::Contains(Vec2 screen) const {
    if (hasClip && !clip.Contains(screen)) return false;
    Vec2 local;
    return ScreenToLocal(screen, local) && rect.Contains(local);
}

Rect IntersectRects(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that only touch count as not overlapping.
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace Quillfen::Engine
