/*
 * Rebuilds the frame's draw list from scratch: one background rectangle, then the world, then what
 * the systems add. List order is paint order, so later items cover earlier ones. World entries are
 * gathered and sorted first, then turned into items through one shared camera view. Without an
 * enabled main camera the background is black and the world is skipped, but the systems still
 * draw.
 */
#include "engine/render/DrawListBuilder.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Context.h"

namespace Quillfen::Engine {

void DrawListBuilder::Build(Context& ctx, DrawList& out) {
    out.clear();
    const float sw = static_cast<float>(ctx.screenWidth), sh = static_cast<float>(ctx.screenHeight);
    Camera* camera = ctx.mainCamera && ctx.mainCamera->isActiveAndEnabled() ? ctx.mainCamera : nullptr;

    DrawItem& background = out.emplace_back();
    background.kind = DrawItem::Kind::Rect;
    background.dst = {0, 0, sw, sh};
    background.color = camera ? camera->backgroundColor.WithAlpha(1.0f) : Color::Black();

    if (camera) {
        world_.clear();
        // The live sprites and particle systems, by sorting order, then in creation order.
        for (const Component* c : ctx.drawables.live()) {
            if (c->gameObject()->isDestroyed()) continue;
            if (auto* sr = dynamic_cast<const SpriteRenderer*>(c)) {
                world_.push_back({sr->sortingOrder, c->creationOrder(), sr, nullptr});
            } else if (auto* ps = dynamic_cast<const ParticleSystem*>(c); ps && ps->alive() > 0) {
                world_.push_back({ps->sortingOrder, c->creationOrder(), nullptr, ps});
            }
        }
        // std::sort may reorder equal elements, so creation order settles ties and overlapping
        // sprites do not swap between frames.
        std::sort(world_.begin(), world_.end(), [](const WorldEntry& a, const WorldEntry& b) {
            return a.order != b.order ? a.order < b.order : a.created < b.created;
        });
        const Camera::View view = camera->view();
        for (const WorldEntry& e : world_) {
            if (e.particles) {
                e.particles->AppendDrawItems(view, out);
                continue;
            }
            // The item is filled in its place in the list; on false its slot is taken out again.
            if (!e.sprite->MakeDrawItem(view, out.emplace_back())) {
                out.pop_back();
                continue;
            }
            // Reduced motion: no flashes.
            if (const float glow = e.sprite->animatedGlow(); glow > 0.0f && !ctx.accessibility.reducedMotion) {
                // Copied first, since push_back may move the list's storage. A glow of 0.5 on an
                // item with alpha 0.8 gives a flash of alpha 0.4.
                DrawItem flash = out.back();
                flash.additive = true;
                flash.color = Color::White().WithAlpha(glow * flash.color.a);
                out.push_back(std::move(flash));
            }
        }
    }

    // By index: a system may add another one while it collects (a first sprite-size lookup).
    for (size_t i = 0; i < ctx.systems().size(); ++i) ctx.systems()[i]->CollectDraw(out);
}

}  // namespace Quillfen::Engine
