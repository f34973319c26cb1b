/*
 * Turns a sprite's size, pivot, tint and transform into a screen-space DrawItem. The renderer is
 * listed in the context's drawables only between OnEnable and OnDisable. DrawSize supplies the
 * unscaled world size to both bounds and MakeDrawItem, and the latter returns false before
 * touching `out` when nothing would show.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/SpriteInfo.h"
#include "engine/scene/Context.h"

namespace Quillfen::Engine {

Vec2 SpriteRenderer::DrawSize() const {
    // One nonzero side is enough: {2, 0} is taken as it stands, and MakeDrawItem then drops it for
    // its zero height.
    if (size.x != 0.0f || size.y != 0.0f) return size;
    // Looked up again only when the name changes, so a zero from a failed lookup is kept too.
    if (resolvedSprite_ != sprite) {
        resolvedSprite_ = sprite;
        nativeSize_ = sprite.empty() ? Vec2{} : SpriteNativeSize(context(), sprite) / kPixelsPerUnit;
    }
    return nativeSize_;
}

Rect SpriteRenderer::bounds() const {
    const Vec2 s = DrawSize();
    const Transform* t = transform();
    const Vec2 lo{-pivot.x * s.x, -pivot.y * s.y};
    const Vec2 hi{lo.x + s.x, lo.y + s.y};
    return t->WorldBounds(lo, hi);
}

bool SpriteRenderer::MakeDrawItem(const Camera::View& view, DrawItem& out) const {
    if (sprite.empty() && !solid) return false;
    const float alpha = color.a * animatedAlpha_;
    if (alpha <= 0.0f) return false;
    const Vec2 s = DrawSize();
    const Transform* t = transform();
    const Vec2 scale = t->lossyScale();
    const float ppu = view.pixelsPerUnit;
    const float w = std::fabs(s.x * scale.x) * ppu;
    const float h = std::fabs(s.y * scale.y) * ppu;
    if (w < 0.05f || h < 0.05f) return false;
    // The rectangle's middle is transformed, not the pivot, so the item can turn about its own
    // centre: size 2 x 1 with pivot (0, 0) gives the local point (1, 0.5).
    const Vec2 centre = view.WorldToScreen(t->TransformPoint({(0.5f - pivot.x) * s.x, (0.5f - pivot.y) * s.y}));
    // Cull what lies wholly off screen (the rotated rectangle fits in a circle of the half-diagonal).
    const Vec2 screen = view.screen;
    const float r = 0.5f * std::sqrt(w * w + h * h);
    if (centre.x + r < 0 || centre.y + r < 0 || centre.x - r > screen.x || centre.y - r > screen.y) return false;

    out.kind = solid ? DrawItem::Kind::Rect : DrawItem::Kind::Sprite;
    out.sprite = solid ? std::string() : sprite;
    out.dst = {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    out.pivot = {0.5f, 0.5f};
    float rot = t->rotation() - view.rotation;
    if (rot < 0.0f || rot >= 360.0f) {
        // Brings the angle into [0, 360): -450 becomes -90, then 270.
        rot = std::fmod(rot, 360.0f);
        if (rot < 0) rot += 360.0f;
    }
    if (solid && rot == 0.0f) {
        // Whole pixels, as an unrotated sprite copy lands.
        const float x = std::round(out.dst.x), y = std::round(out.dst.y);
        out.dst = {x, y, std::max(1.0f, std::round(w)), std::max(1.0f, std::round(h))};
    }
    out.rotation = rot;
    out.color = color.WithAlpha(alpha);
    // w and h lost their sign to fabs, so a negative scale flips here instead, and cancels a flip
    // already set.
    out.flipX = flipX != (scale.x < 0);
    out.flipY = flipY != (scale.y < 0);
    out.additive = false;
    return true;
}

void SpriteRenderer::OnEnable() { context().drawables.Add(this); }

void SpriteRenderer::OnDisable() {
    context().drawables.Remove(this);
    animatedAlpha_ = 1.0f;
    animatedGlow_ = 0.0f;
}

}  // namespace Quillfen::Engine
