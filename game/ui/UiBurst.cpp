/*
 * Play makes the pictures as children at the centre and gives each two tweens of equal length, one
 * moving it outwards and one fading it. The end of the fade destroys the picture, so the burst
 * keeps no list of them.
 */
#include "game/ui/UiBurst.h"

#include <cmath>

#include "engine/Context.h"
#include "engine/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Quillfen::Game::UI {

using namespace Engine;

float UiBurst::Next() {
    // xorshift32: small, and independent of every other generator.
    if (state_ == 0) state_ = (context().seed ^ 0xB5297A4Du) | 1u;
    // Xorshift can never leave zero, which is why the seeding above forces the lowest bit on.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits divided by 2^24 fit a float exactly, so the result stays below 1.
    return static_cast<float>(state_ >> 8) / 16777216.0f;
}

void UiBurst::Play() {
    ++plays_;
    for (int i = 0; i < count; ++i) {
        RectTransform* rt = CreateUiObject("BurstBit", transform());
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->pivot = {0.5f, 0.5f};
        const float scale = 0.6f + 0.6f * Next();
        rt->sizeDelta = {size * scale, size * scale};
        rt->SetAnchoredPosition({0, 0});
        auto* image = rt->gameObject()->AddComponent<Image>();
        image->sprite = sprite;
        image->raycastTarget = false;
        image->preserveAspect = true;
        // Each picture gets its own slice of the circle, about 26 degrees for 14, and a random
        // place within it.
        const float angle = 6.2831853f * (static_cast<float>(i) + Next()) / static_cast<float>(count);
        const float reach = distance * (0.55f + 0.45f * Next());
        GameObject* bit = rt->gameObject();
        Tween::LocalMove(bit, {std::cos(angle) * reach, std::sin(angle) * reach}, time).SetEase(Ease::OutQuad);
        Tween::Value(bit, 1.0f, 0.0f, time)
            .SetEase(Ease::InQuad)
            .OnUpdate([image](float a) {
                image->color.a = a;
                image->context().changed = true;
            })
            .OnComplete([bit] { bit->context().Destroy(bit); });
    }
    context().changed = true;
}

}  // namespace Quillfen::Game::UI
