/*
 * Converts between screen pixels and canvas units, and supplies the layout from which CanvasSystem
 * starts its walk down a canvas. Sizes and conversions go through scaleFactor(), so they agree
 * with one another. Enabling and disabling add the canvas to that system and take it out.
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/Context.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/events/EventSystem.h"

namespace Quillfen::Engine {

float Canvas::scaleFactor() const {
    const Context& ctx = context();
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    return scaler ? scaler->ScaleFactor(static_cast<float>(ctx.screenWidth), static_cast<float>(ctx.screenHeight))
                  : 1.0f;
}

Vec2 Canvas::size() const {
    const float k = scaleFactor();
    return {static_cast<float>(context().screenWidth) / k, static_cast<float>(context().screenHeight) / k};
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent so the canvas does not find itself; an outer canvas counts even while
    // disabled.
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (t->GetComponent<Canvas>()) return false;
    return true;
}

Vec2 Canvas::ScreenToCanvas(Vec2 screen) const {
    const float k = scaleFactor();
    // With a 1920 pixel high screen and k = 2, pixel (100, 20) becomes (50, 950).
    return {screen.x / k, (static_cast<float>(context().screenHeight) - screen.y) / k};
}

Vec2 Canvas::CanvasToScreen(Vec2 p) const {
    const float k = scaleFactor();
    return {p.x * k, static_cast<float>(context().screenHeight) - p.y * k};
}

UiNode Canvas::RootNode() const {
    UiNode node;
    const Vec2 s = size();
    const RectTransform* rt = GetComponent<RectTransform>();
    const Vec2 piv = rt ? rt->pivot : Vec2{0.5f, 0.5f};
    node.toCanvas = Affine2::Translate({s.x * piv.x, s.y * piv.y});
    // The rectangle is relative to the pivot, so its lower left corner lands on canvas (0, 0) for
    // any pivot.
    node.rect = {-piv.x * s.x, -piv.y * s.y, s.x, s.y};
    node.scaleFactor = scaleFactor();
    node.screenHeight = static_cast<float>(context().screenHeight);
    return node;
}

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
    creationOrder_ = CanvasSystem::Get(context()).NextCreationOrder();
    EventSystem::Get(context());
}

void Canvas::OnEnable() { CanvasSystem::Get(context()).Register(this); }

void Canvas::OnDisable() {
    // GetSystem, unlike Get, does not create a system just to leave it.
    if (auto* system = context().GetSystem<CanvasSystem>()) system->Unregister(this);
}

}  // namespace Quillfen::Engine
