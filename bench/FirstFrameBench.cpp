// A new player's very first start, drawn headless into a software surface of each
// window size with the pictures the build ships for 540 x 960 (its sprite-cache
// folder), as a window draws it:
//   BM_FirstFrame  the home screen's first frame, its large pictures rasterised on
//                  the worker thread while another size stands in (later) or in the
//                  frame (now, as a headless run does); "inFrame" counts the pictures
//                  rasterised in the frame, "exactMs" is the time until every picture
//                  is drawn at its own size
//   BM_DailyBonusOpens  the daily bonus popup growing in over the home screen: every
//                  frame of its opening clip, and the pictures rasterised for them
//
//   build/release/bench/quillfen_bench --benchmark_filter='FirstFrame|DailyBonus'
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Context.h"
#include "engine/services/Preferences.h"
#include "game/popups/DailyBonusPopup.h"
#include "game/templates/GameSetup.h"
#include "game/templates/MenuScenes.h"

using namespace Quillfen;
using namespace Quillfen::Engine;
namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The build's sprite-cache folder, beside the game's executable (the bench's parent folder).
std::vector<std::string> ShippedCaches() {
    std::vector<std::string> dirs;
    if (char* base = SDL_GetBasePath()) {
        const fs::path here = fs::path(base).parent_path();
        SDL_free(base);
        for (const fs::path& dir : {here / "sprite-cache", here.parent_path() / "sprite-cache"})
            if (fs::is_directory(dir)) dirs.push_back(dir.string());
    }
    return dirs;
}

struct FirstStart {
    Context ctx;
    std::unique_ptr<HeadlessPlatform> platform;
    bool ready = false;

    FirstStart(int w, int h, bool later) {
        const fs::path root = Assets::Locate("", nullptr);
        if (root.empty()) return;
        ContextScope scope(ctx);
        ctx.screenWidth = w;
        ctx.screenHeight = h;
        ctx.prefs = std::make_unique<MemoryPreferenceStore>();  // nothing saved: a new player
        Game::Templates::SetUpHeadless(ctx, root);
        platform = std::make_unique<HeadlessPlatform>(ctx);
        SpriteTextures& sprites = renderer().sprites();
        sprites.SetShippedCaches(ShippedCaches());
        sprites.SetBackgroundRasterising(later);
        Game::Templates::BeginGame(ctx, false);
        ctx.FlushDestroys();
        ctx.Step(kFrame);
        ready = true;
    }
    ~FirstStart() {
        ContextScope scope(ctx);
        ctx.DestroyAll();
    }
    Renderer& renderer() { return platform->renderer(); }
};

double Ms(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

void BM_FirstFrame(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const bool later = state.range(2) != 0;
    double inFrame = 0, exactMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto start = std::make_unique<FirstStart>(w, h, later);
        if (!start->ready) {
            state.SkipWithError("the game's assets were not found");
            return;
        }
        ContextScope scope(start->ctx);
        Renderer& r = start->renderer();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        r.Render(start->ctx);
        state.PauseTiming();
        inFrame += static_cast<double>(r.sprites().rasterisations());
        // Frames go on (without stepping the game) until every picture is at its own size.
        while (r.Render(start->ctx)) {
        }
        r.sprites().FinishBackground();
        while (r.Render(start->ctx)) {
        }
        exactMs += Ms(t0);
        start.reset();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["inFrame"] = inFrame / n;
    state.counters["exactMs"] = exactMs / n;
}

void BM_DailyBonusOpens(benchmark::State& state) {
    double frames = 0, rasterised = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto start = std::make_unique<FirstStart>(529, 942, true);
        if (!start->ready) {
            state.SkipWithError("the game's assets were not found");
            return;
        }
        ContextScope scope(start->ctx);
        Renderer& r = start->renderer();
        // The home screen at rest until the frame that makes the popup (half a second in).
        for (;;) {
            start->ctx.Step(kFrame);
            if (start->ctx.FindObjectOfType<Game::Popups::DailyBonusPopup>() || start->ctx.time.time > 5.0) break;
            r.Render(start->ctx);
            r.sprites().FinishBackground();
        }
        const long before = r.sprites().rasterisations();
        state.ResumeTiming();
        // Its first frame, its opening clip and a little more: each frame stepped and drawn.
        frames += r.Render(start->ctx) ? 1 : 0;
        for (int i = 0; i < 24; ++i) {
            start->ctx.Step(kFrame);
            frames += r.Render(start->ctx) ? 1 : 0;
        }
        state.PauseTiming();
        r.sprites().FinishBackground();
        rasterised += static_cast<double>(r.sprites().rasterisations() - before);
        start.reset();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frames"] = frames / n;
    state.counters["rasterised"] = rasterised / n;
}

}  // namespace

BENCHMARK(BM_FirstFrame)
    ->ArgsProduct({{529}, {942}, {0, 1}})
    ->Args({540, 960, 0})
    ->Args({540, 960, 1})
    ->Args({720, 1280, 0})
    ->Args({720, 1280, 1})
    ->Args({1080, 1920, 0})
    ->Args({1080, 1920, 1})
    ->Args({600, 800, 0})
    ->Args({600, 800, 1})
    ->Args({1280, 720, 0})
    ->Args({1280, 720, 1})
    ->ArgNames({"w", "h", "later"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DailyBonusOpens)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly(true);
