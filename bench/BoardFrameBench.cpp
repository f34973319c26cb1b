// The frame of a shipped level's real board (the game's own scene: links,
// cells, the top strip, the interface) drawn headless at 540 x 960 into the
// software surface, at rest and in the middle of a cascade. Reports the
// items, copies, rectangles and scaled or turned pixels of the frame.
//
//   build/release/bench/quillfen_bench --benchmark_filter=BoardFrame
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "engine/motion/Animator.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Context.h"
#include "game/common/board/GameBoard.h"
#include "game/tools/Bot.h"

using namespace Quillfen;
using namespace Quillfen::Engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kLevel = 3;  // ice over the middle rows: cells, links of both kinds, blockers
constexpr uint32_t kSeed = 1;

struct BoardFrame {
    std::unique_ptr<Game::Tools::Bot> bot;
    std::unique_ptr<HeadlessPlatform> platform;

    // At rest (frames < 0), or `frames` frames into play: whenever the board
    // comes to rest the bot taps the cell it would choose.
    explicit BoardFrame(int frames) {
        const auto root = Assets::Locate("", nullptr);
        if (root.empty()) return;
        Game::Tools::Bot::Options options;
        options.level = kLevel;
        options.seed = kSeed;
        options.drawn = true;  // the frames are drawn here: the game as a player sees it
        bot = std::make_unique<Game::Tools::Bot>(root, options);
        Context& ctx = bot->context();
        ContextScope scope(ctx);
        ctx.screenWidth = 540;
        ctx.screenHeight = 960;
        platform = std::make_unique<HeadlessPlatform>(ctx);
        while (!bot->AtRest()) ctx.Step(kFrame);
        for (int i = 0; i < frames; ++i) PlayFrame();
    }
    void PlayFrame() {
        Context& ctx = bot->context();
        std::optional<Vec2> tap;
        if (bot->AtRest())
            if (const std::optional<int> cell = bot->ChooseCell())
                tap = ctx.mainCamera->WorldToScreenPoint(bot->board().tilePositions[static_cast<size_t>(*cell)]);
        if (tap) ctx.input.InjectPress(*tap);
        ctx.Step(kFrame);
        if (tap) ctx.input.InjectRelease(*tap);
    }
    Context& ctx() { return bot->context(); }
};

// The frame of the first twenty seconds of the bot's play with the most links falling.
int BusiestFrame() {
    BoardFrame probe(0);
    if (!probe.bot) return 0;
    ContextScope scope(probe.ctx());
    int best = 0;
    size_t most = 0;
    for (int i = 1; i <= 1200; ++i) {
        probe.PlayFrame();
        if (static_cast<size_t>(probe.bot->board().fallsInFlight()) > most) {
            most = static_cast<size_t>(probe.bot->board().fallsInFlight());
            best = i;
        }
    }
    return best;
}

void Report(benchmark::State& state, const Renderer& renderer) {
    const auto& s = renderer.stats();
    state.counters["items"] = static_cast<double>(s.items);
    state.counters["copies"] = static_cast<double>(s.copies);
    state.counters["rects"] = static_cast<double>(s.rects);
    state.counters["scaledPx"] = s.scaledPixels;
}

// Draws the same frame again and again (as a moving board draws each frame).
void DrawFrame(benchmark::State& state, int frames) {
    BoardFrame f(frames);
    if (!f.bot) {
        state.SkipWithError("the game's assets were not found");
        return;
    }
    ContextScope scope(f.ctx());
    Renderer& renderer = f.platform->renderer();
    for (int i = 0; i < 3; ++i) {  // every sprite rasterised before measuring
        renderer.Invalidate();
        renderer.Render(f.ctx());
    }
    for (auto _ : state) {
        renderer.Invalidate();
        renderer.Render(f.ctx());
    }
    Report(state, renderer);
    state.counters["tweens"] = static_cast<double>(f.ctx().tweens.Count());
}

void BM_BoardFrameAtRest(benchmark::State& state) { DrawFrame(state, -1); }

void BM_BoardFrameMidCascade(benchmark::State& state) {
    static const int busiest = BusiestFrame();
    DrawFrame(state, busiest);
    state.counters["frame"] = busiest;
}

// A board left alone: each frame steps the game and renders only if something changed.
void BM_BoardFrameLeftAlone(benchmark::State& state) {
    BoardFrame f(-1);
    if (!f.bot) {
        state.SkipWithError("the game's assets were not found");
        return;
    }
    ContextScope scope(f.ctx());
    Renderer& renderer = f.platform->renderer();
    for (int i = 0; i < 600; ++i) {  // ten seconds: past the hint
        f.ctx().Step(kFrame);
        renderer.Render(f.ctx());
    }
    const uint64_t drawn = renderer.stats().framesDrawn;
    for (auto _ : state) {
        f.ctx().Step(kFrame);
        renderer.Render(f.ctx());
    }
    state.counters["drawn%"] =
        100.0 * static_cast<double>(renderer.stats().framesDrawn - drawn) / static_cast<double>(state.iterations());
    // What ten seconds of play from the start left in the texture caches.
    state.counters["textures"] =
        static_cast<double>(renderer.sprites().textureCount() + renderer.text().textureCount());
    state.counters["spriteMiB"] = static_cast<double>(renderer.sprites().bytes()) / (1 << 20);
}

// The hint breathing on a board left alone: each frame steps the game and
// draws what changed (the hint's links), started again whenever it rests.
void BM_BoardFrameHint(benchmark::State& state) {
    BoardFrame f(-1);
    if (!f.bot) {
        state.SkipWithError("the game's assets were not found");
        return;
    }
    ContextScope scope(f.ctx());
    Renderer& renderer = f.platform->renderer();
    auto& hint = f.bot->board().suggestedMatch;
    for (int i = 0; i < 600 && hint.empty(); ++i) {
        f.ctx().Step(kFrame);
        renderer.Render(f.ctx());
    }
    if (hint.empty()) {
        state.SkipWithError("no hint shown");
        return;
    }
    const auto drawn = renderer.stats().framesDrawn, partial = renderer.stats().framesPartial;
    for (auto _ : state) {
        for (GameObject* piece : hint)
            if (auto* animator = piece->GetComponent<Animator>(); animator && !animator->IsPlaying())
                animator->SetTrigger("SuggestedMatch");
        f.ctx().Step(kFrame);
        renderer.Render(f.ctx());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["drawn%"] = 100.0 * static_cast<double>(renderer.stats().framesDrawn - drawn) / n;
    state.counters["partial%"] = 100.0 * static_cast<double>(renderer.stats().framesPartial - partial) / n;
    state.counters["links"] = static_cast<double>(hint.size());
}

}  // namespace

BENCHMARK(BM_BoardFrameAtRest)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BoardFrameMidCascade)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BoardFrameHint)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BoardFrameLeftAlone)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
