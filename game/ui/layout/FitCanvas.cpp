/*
 * Decides on waking and again every late update which screen side the canvas scaler matches,
 * flagging the context as changed only when the choice flips.
 */
#include "game/ui/layout/FitCanvas.h"

#include <algorithm>

#include "engine/scene/Context.h"
#include "engine/ui/CanvasScaler.h"

namespace Quillfen::Game::UI {

void FitCanvas::Fit() {
    auto* scaler = GetComponent<Engine::CanvasScaler>();
    if (!scaler) return;
    const Engine::Context& ctx = context();
    const float aspect = static_cast<float>(ctx.screenWidth) / static_cast<float>(std::max(1, ctx.screenHeight));
    // A 1080 x 2400 screen gives 0.45, below 0.5625, so width is matched; 1536 x 2048 gives 0.75,
    // so height is.
    const float match = aspect < 1080.0f / 1920.0f ? 0.0f : 1.0f;
    if (scaler->matchWidthOrHeight != match) {
        scaler->matchWidthOrHeight = match;
        context().changed = true;
    }
}

}  // namespace Quillfen::Game::UI
