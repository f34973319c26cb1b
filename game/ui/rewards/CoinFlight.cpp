/*
 * Sends short-lived coin pictures along curves from one UI element to another on the same canvas.
 * Launch creates all coins at once, and a delay per coin makes them leave in turn. Each coin's
 * tween moves it, pops the counter on landing and then destroys the coin, so the caller has
 * nothing to clean up. The tweens outlive the call, which is why they hold handles and test them
 * before use.
 */
#include "game/ui/rewards/CoinFlight.h"

#include <algorithm>
#include <cmath>

#include "core/widgets/Accessibility.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Context.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Quillfen::Game::UI::CoinFlight {

using namespace Engine;

namespace {

// The counter grows a little and settles, once per coin that lands.
void Pop(RectTransform* to) {
    GameObject* target = to->gameObject();
    // Coins land 0.07 s apart while a pop lasts 0.2 s, so a new pop often meets a running one.
    // Cancelling it and resetting the scale makes each pop start from 1 instead of building on a
    // half-grown counter.
    Tween::CancelAll(target);
    to->transform()->localScale = {1.0f, 1.0f};
    Tween::Sequence(target)
        .Append(Tween::Scale(target, {1.15f, 1.15f}, 0.08f).SetEase(Ease::OutQuad))
        .Append(Tween::Scale(target, {1.0f, 1.0f}, 0.12f).SetEase(Ease::InOutQuad));
}

}  // namespace

// An amount of 50 sends 3 coins, 250 sends 5, and 500 or more reaches the limit of 8.
int CoinsFor(int amount) { return std::clamp(3 + amount / 100, 3, kMostCoins); }

int Launch(RectTransform* from, RectTransform* to, int amount) {
    if (!from || !to || amount <= 0) return 0;
    Context& ctx = to->context();
    if (ctx.neverDrawn) return 0;
    Canvas* canvas = to->canvas();
    // Start and end are compared in one canvas's coordinates, so both elements must share it.
    if (!canvas || from->canvas() != canvas) return 0;
    if (Core::Accessibility::ReducedMotion()) {
        Pop(to);
        return 0;
    }
    const Vec2 start = from->CanvasPosition();
    Handle<RectTransform> target(to);
    const int n = CoinsFor(amount);
    for (int i = 0; i < n; ++i) {
        RectTransform* coin = CreateUiObject("FlyingCoin", canvas->transform());
        coin->sizeDelta = {90, 90};
        coin->SetAnchors({0, 0}, {0, 0});
        auto* image = coin->gameObject()->AddComponent<Image>();
        image->sprite = "Coin";
        image->raycastTarget = false;
        // Each coin leaves from a little apart and bends its own way.
        const float a = static_cast<float>(i) * 2.39996f;  // the golden angle: spread, not random
        // The start points lie on a circle of 40 units around the source's position.
        const Vec2 from0 = start + Vec2{std::cos(a) * 40.0f, std::sin(a) * 40.0f};
        // The side alternates while the size cycles: 120, -150, 180, -120, 150, -180, then again
        // from 120.
        const float bend = (i % 2 == 0 ? 1.0f : -1.0f) * (120.0f + 30.0f * static_cast<float>(i % 3));
        coin->SetCanvasPosition(from0);
        // Scale zero hides a coin until its delay is over and the first update gives it a size.
        coin->transform()->localScale = {0.0f, 0.0f};
        GameObject* g = coin->gameObject();
        Handle<RectTransform> self(coin);
        Tween::Value(g, 0.0f, 1.0f, kFlightTime)
            .SetDelay(kStagger * static_cast<float>(i))
            .SetEase(Ease::InOutQuad)
            .OnUpdate([self, target, from0, bend](float t) {
                if (!self || !target) return;
                // A curve through a point beside the straight way, ending on the counter.
                const Vec2 end = target->CanvasPosition();
                const Vec2 d = end - from0;
                // The lower bound of 1 avoids dividing by zero when start and end coincide.
                const float len = std::max(1.0f, std::sqrt(d.x * d.x + d.y * d.y));
                const Vec2 side{-d.y / len * bend, d.x / len * bend};
                const Vec2 mid = from0 + d * 0.5f + side;
                const float u = 1.0f - t;
                // A quadratic Bezier curve: at t = 0.5 the weights are 0.25, 0.5 and 0.25, so the
                // coin passes the straight line's middle at half of bend to the side.
                self->SetCanvasPosition(from0 * (u * u) + mid * (2 * u * t) + end * (t * t));
                // The coin grows during the first 15 percent of the way, then shrinks towards 0.6
                // at the counter.
                const float s = t < 0.15f ? t / 0.15f : 1.0f - 0.4f * t;
                self->transform()->localScale = {s, s};
                self->context().changed = true;
            })
            .OnComplete([self, target] {
                if (target) Pop(target.Get());
                if (self) self->context().Destroy(self->gameObject());
            });
    }
    ctx.changed = true;
    return n;
}

}  // namespace Quillfen::Game::UI::CoinFlight
