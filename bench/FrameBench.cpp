// One headless frame with N sprites and M running tweens: the frame's Step
// alone, and Step plus building the draw list and drawing it into the
// software surface; and a still screen, which should cost next to nothing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Context.h"

using namespace Quillfen::Engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
const char* const kSprites[] = {"Link_Blue", "Link_Green", "Link_Orange", "Link_Purple", "Link_Red", "Link_Yellow"};

// Back and forth for ever: each leg is a fresh 0.5 s tween, as falls and turns are in play.
void Bounce(TweenManager& tweens, GameObject* g, Vec2 from, Vec2 to) {
    tweens.LocalMove(g, to, 0.5f).OnComplete([&tweens, g, from, to] { Bounce(tweens, g, to, from); });
}

struct Frame {
    Context ctx;
    std::unique_ptr<HeadlessPlatform> platform;

    Frame(int sprites, int tweens) {
        ctx.assets.SetRoot(Assets::Locate("", nullptr));
        platform = std::make_unique<HeadlessPlatform>(ctx);
        ctx.CreateObject("Camera")->AddComponent<Camera>()->orthographicSize = 4.8f;  // 100 px per unit
        const int count = std::max(sprites, tweens);
        for (int i = 0; i < count; ++i) {
            // A 9 x 16 board of 0.6-unit cells; more sprites stack in layers.
            const int cell = i % 144;
            const Vec2 at{-2.4f + 0.6f * static_cast<float>(cell % 9), 4.5f - 0.6f * static_cast<float>(cell / 9)};
            GameObject* g = ctx.CreateObject("piece");
            g->transform()->localPosition = at;
            if (i < sprites) {
                auto* sr = g->AddComponent<SpriteRenderer>();
                sr->sprite = kSprites[i % 6];
                sr->size = {0.6f, 0.6f};
                sr->sortingOrder = i / 144;
            }
            if (i < tweens) Bounce(ctx.tweens, g, at, at + Vec2{0.0f, -0.6f});
        }
    }
    bool Ready() const { return ctx.assets.SpritePath(kSprites[0]).has_value(); }
};

void BM_FrameStep(benchmark::State& state) {
    Frame f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) f.ctx.Step(kFrame);
    state.counters["tweens"] = static_cast<double>(f.ctx.tweens.Count());
}

void BM_FrameStepAndRender(benchmark::State& state) {
    Frame f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!f.Ready()) {
        state.SkipWithError("the game's sprites were not found");
        return;
    }
    Renderer& renderer = f.platform->renderer();
    for (int i = 0; i < 3; ++i) {  // rasterise the sprites before measuring
        f.ctx.Step(kFrame);
        renderer.Render(f.ctx);
    }
    const uint64_t drawnBefore = renderer.stats().framesDrawn;
    for (auto _ : state) {
        f.ctx.Step(kFrame);
        renderer.Render(f.ctx);
    }
    state.counters["drawn%"] = 100.0 * static_cast<double>(renderer.stats().framesDrawn - drawnBefore) /
                               static_cast<double>(state.iterations());
    state.counters["items"] = static_cast<double>(renderer.stats().items);
}

void BM_FrameStill(benchmark::State& state) {
    Frame f(static_cast<int>(state.range(0)), 0);
    Renderer& renderer = f.platform->renderer();
    f.ctx.Step(kFrame);
    renderer.Render(f.ctx);
    for (auto _ : state) {
        f.ctx.Step(kFrame);
        benchmark::DoNotOptimize(renderer.Render(f.ctx));
    }
    state.counters["drawn"] = static_cast<double>(renderer.stats().framesDrawn - 1);
}

}  // namespace

BENCHMARK(BM_FrameStep)
    ->ArgsProduct({{100, 1000}, {100, 1000}})
    ->ArgNames({"sprites", "tweens"})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameStepAndRender)
    ->ArgsProduct({{100, 1000}, {100, 1000}})
    ->ArgNames({"sprites", "tweens"})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameStill)
    ->Arg(100)
    ->Arg(1000)
    ->ArgName("sprites")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The one main of quillfen_bench (every bench/*.cpp joins this program).
BENCHMARK_MAIN();
