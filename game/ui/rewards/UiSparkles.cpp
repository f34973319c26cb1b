/*
 * Spawns a ring of sparkle images under this object, each with a tween that flies it outward and
 * one that fades it. Play draws size, angle and distance from Next; the fade's end destroys the
 * sparkle.
 */
#include "game/ui/rewards/UiSparkles.h"

#include <cmath>

#include "core/widgets/Accessibility.h"
#include "engine/scene/Context.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Quillfen::Game::UI {

using namespace Engine;

// A xorshift step: a nonzero state never turns zero. The low 24 bits scale to 0 to 1, both
// included.
float UiSparkles::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

void UiSparkles::Play() {
    // Reduced motion: half the sparkles, flying half as long.
    const bool reduced = Core::Accessibility::ReducedMotion();
    // Rounds up, so a count of 1 still shows one.
    const int sparkles = reduced ? (count + 1) / 2 : count;
    const float life = reduced ? lifetime * 0.5f : lifetime;
    for (int i = 0; i < sparkles; ++i) {
        RectTransform* rt = CreateUiObject("Sparkle", transform());
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        const float s = size * (0.6f + 0.6f * Next());
        rt->sizeDelta = {s, s};
        auto* image = rt->gameObject()->AddComponent<Image>();
        image->sprite = sprite;
        image->color = color;
        image->raycastTarget = false;
        auto* group = rt->gameObject()->AddComponent<CanvasGroup>();
        group->blocksRaycasts = false;
        // The random part fills at most 60 % of each sparkle's slice, so neighbours never swap
        // places.
        const float angle = 6.2831853f * (static_cast<float>(i) + Next() * 0.6f) / static_cast<float>(sparkles);
        const float d = distance * (0.55f + 0.45f * Next());
        GameObject* g = rt->gameObject();
        Tween::LocalMove(g, {std::cos(angle) * d, std::sin(angle) * d}, life).SetEase(Ease::OutQuad);
        // The fade waits 0.4 of the life and ends with the flight: 0.28 + 0.42 = 0.7 s.
        Tween::Value(g, 1.0f, 0.0f, life * 0.6f)
            .SetDelay(life * 0.4f)
            .OnUpdate([group, g](float a) {
                group->alpha = a;
                g->context().changed = true;
            })
            .OnComplete([g] { g->context().Destroy(g); });
    }
    context().changed = true;
}

}  // namespace Quillfen::Game::UI
