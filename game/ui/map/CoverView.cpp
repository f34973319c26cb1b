/*
 * Sizes a sprite against the main camera's view at start and every late update, so it follows a
 * view that changes.
 */
#include "game/ui/map/CoverView.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Context.h"

namespace Quillfen::Game::UI {

void CoverView::Fit() {
    const Engine::Camera* camera = context().mainCamera;
    auto* sprite = GetComponent<Engine::SpriteRenderer>();
    if (!camera || !sprite || sprite->size.x <= 0 || sprite->size.y <= 0) return;
    const Engine::Rect view = camera->ViewRect();
    // The larger ratio wins: a 6 x 10 view over a 4 x 8 sprite gives max(1.5, 1.25), so the sprite
    // becomes 6 x 12 and spills over in height only.
    const float scale = std::max(view.w / sprite->size.x, view.h / sprite->size.y);
    if (transform()->localScale.x != scale) {
        transform()->localScale = {scale, scale};
        context().changed = true;
    }
}

}  // namespace Quillfen::Game::UI
