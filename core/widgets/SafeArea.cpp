/*
 * Fits a fixed-size layout into its parent by setting the rectangle's size, centre and scale. It
 * runs on Awake and again in each LateUpdate, so it follows changes of the parent's size.
 */
#include "core/widgets/SafeArea.h"

#include <algorithm>

#include "engine/scene/Context.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Quillfen::Core {

using namespace Engine;

void SafeArea::Fit() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const Transform* parent = transform()->parent();
    const auto* parentRect = parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
    const Rect parentBox = parentRect ? parentRect->rect() : Rect{};
    Vec2 room{parentBox.w, parentBox.h};
    // A parent with no rectangle or no size yet would give a zero scale, so the canvas size is
    // used instead.
    if (room.x <= 0 || room.y <= 0) {
        const Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
        if (!canvas) return;
        room = canvas->size();
    }
    // A room of 540 x 1200 gives min(1, 0.5, 0.625) = 0.5; with extendHeight the height becomes
    // 1200 / 0.5 = 2400 units.
    const float fit = std::min({1.0f, room.x / size.x, room.y / size.y});
    const Vec2 want{extendWidth ? std::max(size.x, room.x / fit) : size.x,
                    extendHeight ? std::max(size.y, room.y / fit) : size.y};
    // Without this return every frame would mark the context changed.
    if (rt->sizeDelta.x == want.x && rt->sizeDelta.y == want.y && transform()->localScale.x == fit) return;
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = want;
    rt->SetAnchoredPosition({0, 0});
    transform()->localScale = {fit, fit};
    context().changed = true;
}

}  // namespace Quillfen::Core
