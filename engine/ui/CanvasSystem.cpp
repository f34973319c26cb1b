/*
 * Keeps handles to the enabled canvases of a context and walks the object trees below the root
 * ones, depth first. Layout, alpha, scale and clipping gather in a UiNode on the way down. Drawing
 * and pointer hits share this one walk, so their orders agree.
 */
#include "engine/ui/CanvasSystem.h"

#include <algorithm>

#include "engine/motion/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace Quillfen::Engine {

CanvasSystem& CanvasSystem::Get(Context& ctx) {
    if (auto* system = ctx.GetSystem<CanvasSystem>()) return *system;
    auto owned = std::make_unique<CanvasSystem>(ctx);
    // Taken before the move, which leaves owned empty.
    CanvasSystem* raw = owned.get();
    ctx.AddSystem(std::move(owned));
    return *raw;
}

void CanvasSystem::Register(Canvas* canvas) {
    // Handles whose canvas is gone are dropped here too, so the list does not gather dead entries.
    // Registering a canvas twice keeps one entry.
    std::erase_if(canvases_, [](const Handle<Canvas>& h) { return !h; });
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
    ctx_.changed = true;
}

void CanvasSystem::Unregister(Canvas* canvas) {
    std::erase_if(canvases_, [canvas](const Handle<Canvas>& h) { return !h || h.Get() == canvas; });
    ctx_.changed = true;
}

std::vector<Canvas*> CanvasSystem::SortedCanvases() const {
    std::vector<Canvas*> out;
    for (const auto& h : canvases_) {
        Canvas* c = h.Get();
        // A nested canvas stays registered but is skipped here, since the walk of the outer canvas
        // reaches its graphics; listing it would visit them twice.
        if (c && c->isActiveAndEnabled() && !c->gameObject()->isDestroyed() && c->isRootCanvas()) out.push_back(c);
    }
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        // Canvases made in the order A, B, C with sortingOrder 0, 5, 0 come out as A, C, B.
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->creationOrder() < b->creationOrder();
    });
    return out;
}

void CanvasSystem::Walk(const std::function<void(const Graphic&, const UiNode&)>& visit) const {
    for (Canvas* canvas : SortedCanvases()) Visit(*canvas->transform(), canvas->RootNode(), true, visit);
}

// The node is passed by value: what one object changes reaches its own subtree and not its
// siblings.
void CanvasSystem::Visit(const Transform& t, UiNode node, bool isRoot,
                         const std::function<void(const Graphic&, const UiNode&)>& visit) const {
    const GameObject* go = t.gameObject();
    if (!go->activeSelf() || go->isDestroyed()) return;
    // The root's node comes complete from RootNode, so its transform is not applied.
    if (!isRoot) RectTransform::ApplyChild(node, t);
    if (const auto* animator = go->GetComponent<Animator>(); animator && animator->enabled()) {
        const Vec2 s = animator->AnimatedScale();
        node.animatedScale = {node.animatedScale.x * s.x, node.animatedScale.y * s.y};
    }
    if (const auto* group = go->GetComponent<CanvasGroup>(); group && group->enabled()) {
        // A group with alpha 0.5 and animatedAlpha 0.5 inside one of 0.8 gives 0.2.
        node.alpha *= group->alpha * group->animatedAlpha;
        node.blocksRaycasts = node.blocksRaycasts && group->blocksRaycasts;
    }
    // Every object on the way down is active and the canvas is live, so the object
    // is active in the hierarchy: a graphic only needs to be enabled.
    for (const auto& component : go->components()) {
        // This test is what makes the static_cast below valid.
        if (!component->isGraphic()) continue;
        if (const auto* graphic = static_cast<const Graphic*>(component.get());
            graphic->enabled() && !graphic->isDestroyedComponent())
            visit(*graphic, node);
    }
    // Comes after the object's own graphics, so a mask clips the children but not its own object.
    // Nested masks narrow the clip to their overlap.
    if (const auto* mask = go->GetComponent<RectMask>(); mask && mask->enabled()) {
        const Rect bounds = node.ScreenBounds(node.rect);
        node.clip = node.hasClip ? IntersectRects(node.clip, bounds) : bounds;
        node.hasClip = true;
    }
    for (const Transform* child : t.children()) Visit(*child, node, false, visit);
}

std::vector<CanvasSystem::RaycastTarget> CanvasSystem::RaycastTargets() const {
    std::vector<RaycastTarget> out;
    Walk([&out](const Graphic& g, const UiNode& node) {
        // The clip is not tested here; it travels in the copied node. The graphic pointers do not
        // own, so the list must not outlive the graphics.
        if (g.raycastTarget && node.blocksRaycasts) out.push_back({&g, node});
    });
    return out;
}

void CanvasSystem::CollectDraw(DrawList& out) {
    Walk([&out](const Graphic& g, const UiNode& node) { g.AddDrawItems(out, node); });
}

}  // namespace Quillfen::Engine
