/*
 * Turns an image into at most one draw item. The rectangle is first shaped in local units, by the
 * aspect fit and by the fill of a plain bar, then the node maps it to the screen and the colour,
 * sprite and fill are added. The sprite's size is measured when first needed and kept until the
 * sprite name changes.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SpriteInfo.h"
#include "engine/scene/Context.h"
#include "engine/ui/RectTransform.h"

namespace Quillfen::Engine {

Vec2 Image::NativeSize() const {
    if (sprite.empty()) return {};
    // An unknown size is remembered too: it is not asked for again until the name differs.
    if (sprite != measuredSprite_) {
        measuredSize_ = SpriteNativeSize(context(), sprite);
        measuredSprite_ = sprite;
    }
    return measuredSize_;
}

void Image::SetNativeSize() {
    const Vec2 size = NativeSize();
    RectTransform* rt = rectTransform();
    // An unknown size leaves the rectangle as it was instead of collapsing it.
    if (!rt || size.x <= 0 || size.y <= 0) return;
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
}

void Image::AddDrawItems(DrawList& out, const UiNode& node) const {
    const Color c = DrawColor(node);
    Rect r = node.rect;
    if (c.a <= 0 || r.w <= 0 || r.h <= 0) return;
    if (!sprite.empty() && preserveAspect) {
        const Vec2 native = NativeSize();
        if (native.x > 0 && native.y > 0) {
            // The pivot is at the local origin: -r.x / r.w of the way across.
            const float spriteRatio = native.x / native.y;
            if (spriteRatio > r.w / r.h) {
                const float h = r.w / spriteRatio;
                // Uses the old height, so it must come before r.h changes. A 200x100 sprite in a
                // 100x100 rectangle with a centred pivot gets h = 50, and r.y goes from -50 to
                // -25.
                r.y += (r.h - h) * (-r.y / r.h);
                r.h = h;
            } else {
                const float w = r.h * spriteRatio;
                r.x += (r.w - w) * (-r.x / r.w);
                r.w = w;
            }
        }
    }
    if (sprite.empty() && type == Type::Filled) {
        // A plain colour bar: the filled part is a smaller rectangle.
        const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
        if (amount <= 0) return;
        if (fillMethod == FillMethod::Horizontal) {
            // Shifts by the full width, so it comes before the width shrinks: at 0.25 of 100
            // units, x moves 75 and 25 remain.
            if (fillOrigin == 1) r.x += r.w * (1 - amount);
            r.w *= amount;
        } else if (fillMethod == FillMethod::Vertical) {
            if (fillOrigin == 1) r.y += r.h * (1 - amount);
            r.h *= amount;
        }
    }
    DrawItem item = node.MakeItem(r);
    item.color = c;
    item.idle = idleMotion;
    if (sprite.empty()) {
        item.kind = DrawItem::Kind::Rect;
    } else {
        item.kind = DrawItem::Kind::Sprite;
        item.sprite = sprite;
        // A sprite keeps its whole rectangle here; the item carries the fill settings to the
        // renderer.
        if (type == Type::Filled && fillMethod != FillMethod::None) {
            item.fill = fillMethod;
            item.fillAmount = std::clamp(fillAmount, 0.0f, 1.0f);
            item.fillOrigin = fillOrigin;
            item.fillClockwise = fillClockwise;
            if (item.fillAmount <= 0) return;
        }
    }
    if (idleMotion && item.kind == DrawItem::Kind::Sprite && item.rotation == 0.0f && !item.flipY &&
        item.fill == FillMethod::None) {
        // Drawn at whole pixels anyway: a decoration that bobs by less than a
        // pixel changes nothing, and is not drawn again for it.
        item.dst = {std::round(item.dst.x), std::round(item.dst.y), std::max(1.0f, std::round(item.dst.w)),
                    std::max(1.0f, std::round(item.dst.h))};
    }
    out.push_back(std::move(item));
}

}  // namespace Quillfen::Engine
