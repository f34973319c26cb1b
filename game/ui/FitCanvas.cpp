/*
 * Adapts the canvas scaler, an orthographic camera and a backdrop sprite to the shape of the
 * screen. Each Fit runs once at start-up and again in LateUpdate, works its value out afresh, and
 * writes it and raises the changed flag only when the value differs.
 */
#include "game/ui/FitCanvas.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Context.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/CanvasScaler.h"

namespace Quillfen::Game::UI {

void FitCanvas::Fit() {
    auto* scaler = GetComponent<Engine::CanvasScaler>();
    if (!scaler) return;
    const Engine::Context& ctx = context();
    const float aspect = static_cast<float>(ctx.screenWidth) / static_cast<float>(std::max(1, ctx.screenHeight));
    const float match = aspect < 1080.0f / 1920.0f ? 0.0f : 1.0f;
    if (scaler->matchWidthOrHeight != match) {
        scaler->matchWidthOrHeight = match;
        context().changed = true;
    }
}

void FitCamera::Fit() {
    auto* camera = GetComponent<Engine::Camera>();
    if (!camera) return;
    const Engine::Context& ctx = context();
    const float aspect = static_cast<float>(ctx.screenWidth) / static_cast<float>(std::max(1, ctx.screenHeight));
    // The 0.01 floor keeps the size finite when the screen width is 0; at 9:16 or wider the factor
    // is 1.
    const float size = referenceSize * std::max(1.0f, (1080.0f / 1920.0f) / std::max(aspect, 0.01f));
    if (camera->orthographicSize != size) {
        camera->orthographicSize = size;
        context().changed = true;
    }
}

void CoverView::Fit() {
    const Engine::Camera* camera = context().mainCamera;
    auto* sprite = GetComponent<Engine::SpriteRenderer>();
    if (!camera || !sprite || sprite->size.x <= 0 || sprite->size.y <= 0) return;
    const Engine::Rect view = camera->ViewRect();
    // The larger ratio leaves no side bare: a 4 x 5 sprite under a 6 x 10 view gets 2, not 1.5.
    const float scale = std::max(view.w / sprite->size.x, view.h / sprite->size.y);
    if (transform()->localScale.x != scale) {
        transform()->localScale = {scale, scale};
        context().changed = true;
    }
}

}  // namespace Quillfen::Game::UI
