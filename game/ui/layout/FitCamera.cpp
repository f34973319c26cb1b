/*
 * Enlarges the orthographic view on screens narrower than 9:16 so the reference width stays
 * visible.
 */
#include "game/ui/layout/FitCamera.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/scene/Context.h"

namespace Quillfen::Game::UI {

void FitCamera::Fit() {
    auto* camera = GetComponent<Engine::Camera>();
    if (!camera) return;
    const Engine::Context& ctx = context();
    const float aspect = static_cast<float>(ctx.screenWidth) / static_cast<float>(std::max(1, ctx.screenHeight));
    // For a 900 x 2000 screen the aspect is 0.45, so a referenceSize of 5 becomes 6.25.
    const float size = referenceSize * std::max(1.0f, (1080.0f / 1920.0f) / std::max(aspect, 0.01f));
    if (camera->orthographicSize != size) {
        camera->orthographicSize = size;
        context().changed = true;
    }
}

}  // namespace Quillfen::Game::UI
