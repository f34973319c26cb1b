/*
 * Converts between world units and screen pixels and keeps the context's main camera up to date.
 * The scale comes from the screen height and orthographicSize alone, so a wider screen shows more
 * world at the sides. Enabling a camera takes the main role; disabling the main one passes it on
 * or leaves it null.
 */
#include "engine/render/Camera.h"

#include "engine/scene/Context.h"

namespace Quillfen::Engine {

Vec2 Camera::ScreenSize() const {
    const Context& ctx = context();
    return {static_cast<float>(ctx.screenWidth), static_cast<float>(ctx.screenHeight)};
}

float Camera::aspect() const {
    const Vec2 s = ScreenSize();
    return s.y > 0 ? s.x / s.y : 1.0f;
}

float Camera::PixelsPerUnit() const {
    // The floor keeps the division finite for a zero or negative size.
    const float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    return ScreenSize().y / (2.0f * size);
}

Vec2 Camera::WorldToScreenPoint(Vec2 world) const { return view().WorldToScreen(world); }

Vec2 Camera::ScreenToWorldPoint(Vec2 screenPx) const {
    const Vec2 screen = ScreenSize();
    const float ppu = PixelsPerUnit();
    // Undoes View::WorldToScreen, last step first. On a 1920x1080 screen with size 5, one unit is
    // 108 pixels, and pixel (1068, 432) gives the offset (1, 1).
    Vec2 v{(screenPx.x - screen.x * 0.5f) / ppu, (screen.y * 0.5f - screenPx.y) / ppu};
    const float rot = transform()->rotation();
    if (rot != 0.0f) v = Rotate(v, rot);
    return transform()->position() + v;
}

Rect Camera::ViewRect() const {
    const float h = orthographicSize * 2.0f;
    const float w = h * aspect();
    const Vec2 c = transform()->position();
    return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
}

void Camera::OnEnable() {
    context().mainCamera = this;
    context().changed = true;
}

void Camera::OnDisable() {
    Context& ctx = context();
    if (ctx.mainCamera != this) return;
    ctx.mainCamera = nullptr;
    // Hand over to another enabled camera, if there is one.
    for (const auto& o : ctx.objects()) {
        if (o->isDestroyed() || !o->activeInHierarchy()) continue;
        if (auto* cam = o->GetComponent<Camera>(); cam && cam != this && cam->isActiveAndEnabled()) {
            ctx.mainCamera = cam;
            break;
        }
    }
    ctx.changed = true;
}

Camera* Camera::main() {
    Context* ctx = Context::CurrentOrNull();
    return ctx ? ctx->mainCamera : nullptr;
}

}  // namespace Quillfen::Engine
