// The level map drawn headless at 540 x 960 into the software surface, with the
// shipped levels and with a copy of the assets holding ten times as many level
// files: opening it, one second of it at rest (sixty frames stepped and drawn
// when they changed), and a frame while it scrolls along the whole road. "objects"
// counts the scene objects there are, "buttons" the level buttons built, "worstMs" the
// slowest frame of the scroll.
//
//   build/release/bench/quillfen_bench --benchmark_filter=Map
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>

#include <unistd.h>

#include "core/data/PreferenceKeys.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Context.h"
#include "engine/services/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollRect.h"
#include "game/scenes/LevelScene.h"
#include "game/templates/GameSetup.h"

using namespace Quillfen;
using namespace Quillfen::Engine;
namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The shipped assets (levels == 0), or a copy of them in a temporary folder whose
// level files repeat the shipped ones up to `levels`; removed when the program ends.
class LevelAssets {
public:
    static fs::path Get(int levels) {
        static LevelAssets holder;
        const fs::path shipped = Assets::Locate("", nullptr);
        if (levels == 0 || shipped.empty()) return shipped;
        auto& made = holder.made_[levels];
        if (made.empty()) made = Make(shipped, levels);
        return made;
    }
    ~LevelAssets() {
        std::error_code ec;
        for (auto& [n, dir] : made_) fs::remove_all(dir, ec);
    }

private:
    static fs::path Make(const fs::path& shipped, int levels) {
        const fs::path dir =
            fs::temp_directory_path() / ("quillfen-map-" + std::to_string(::getpid()) + "-" + std::to_string(levels));
        fs::remove_all(dir);
        fs::copy(shipped, dir, fs::copy_options::recursive);
        int have = 0;
        while (fs::exists(shipped / "Levels" / (std::to_string(have + 1) + ".json"))) ++have;
        for (int n = have + 1; have > 0 && n <= levels; ++n)
            fs::copy_file(shipped / "Levels" / (std::to_string((n - 1) % have + 1) + ".json"),
                          dir / "Levels" / (std::to_string(n) + ".json"));
        return dir;
    }
    std::map<int, fs::path> made_;
};

struct MapFrame {
    Context ctx;
    std::unique_ptr<HeadlessPlatform> platform;
    Game::Scenes::LevelScene* scene = nullptr;

    explicit MapFrame(int levels) {
        const fs::path root = LevelAssets::Get(levels);
        if (root.empty()) return;
        ContextScope scope(ctx);
        ctx.screenWidth = 540;
        ctx.screenHeight = 960;
        ctx.prefs = std::make_unique<MemoryPreferenceStore>();
        ctx.prefs->SetInt(Core::PreferenceKeys::NextLevel, 4);
        Game::Templates::SetUpHeadless(ctx, root);
        platform = std::make_unique<HeadlessPlatform>(ctx);
        ctx.scenes.LoadScene("LevelScene");
        ctx.FlushDestroys();
        ctx.Step(kFrame);
        scene = ctx.FindObjectOfType<Game::Scenes::LevelScene>();
    }
    Renderer& renderer() { return platform->renderer(); }
    // Steps and draws until every picture is drawn at its own size.
    void Settle() {
        for (int i = 0; i < 120; ++i) {
            ctx.Step(kFrame);
            renderer().Render(ctx);
        }
    }
};

void Report(benchmark::State& state, MapFrame& f) {
    state.counters["items"] = static_cast<double>(f.renderer().stats().items);
    state.counters["objects"] = static_cast<double>(f.ctx.objects().size());
    if (f.scene) state.counters["buttons"] = static_cast<double>(f.scene->levelButtons.made());
    state.counters["spriteMiB"] = static_cast<double>(f.renderer().sprites().bytes()) / (1 << 20);
}

// From nothing to the first frame drawn whole.
void BM_MapOpen(benchmark::State& state) {
    const int levels = static_cast<int>(state.range(0));
    if (LevelAssets::Get(levels).empty()) {
        state.SkipWithError("the game's assets were not found");
        return;
    }
    for (auto _ : state) {
        MapFrame f(levels);
        ContextScope scope(f.ctx);
        f.renderer().Render(f.ctx);
        benchmark::DoNotOptimize(f.scene);
        state.PauseTiming();  // tearing down is not opening
        Report(state, f);
        f.ctx.DestroyAll();
        state.ResumeTiming();
    }
}

// One second of the map left alone, each frame stepped and drawn when it changed.
void BM_MapAtRest(benchmark::State& state) {
    MapFrame f(static_cast<int>(state.range(0)));
    if (!f.scene) {
        state.SkipWithError("the game's assets were not found");
        return;
    }
    ContextScope scope(f.ctx);
    f.Settle();
    const uint64_t drawn = f.renderer().stats().framesDrawn;
    for (auto _ : state) {
        for (int i = 0; i < 60; ++i) {
            f.ctx.Step(kFrame);
            f.renderer().Render(f.ctx);
        }
    }
    state.counters["drawn/s"] =
        static_cast<double>(f.renderer().stats().framesDrawn - drawn) / static_cast<double>(state.iterations());
    Report(state, f);
}

// A frame of the map scrolling at 2400 reference units a second, from end to end and back.
void BM_MapScroll(benchmark::State& state) {
    MapFrame f(static_cast<int>(state.range(0)));
    if (!f.scene || !f.scene->scrollView) {
        state.SkipWithError("the game's assets were not found");
        return;
    }
    ContextScope scope(f.ctx);
    f.Settle();
    RectTransform* content = f.scene->scrollView;
    const RectTransform* view = f.scene->scrollRect->viewport.Get();
    const float most = std::max(0.0f, content->rect().h - (view ? view->rect().h : 0.0f));
    float y = content->anchoredPosition().y, step = 40.0f;
    double worst = 0;  // the slowest frame, ms (one that rasterises a picture as it comes near)
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        y += step;
        if (y > most || y < 0) {
            step = -step;
            y = std::clamp(y, 0.0f, most);
        }
        content->SetAnchoredPosition({content->anchoredPosition().x, y});
        f.ctx.Step(kFrame);
        f.renderer().Render(f.ctx);
        worst = std::max(worst,
                         std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["worstMs"] = worst;
    Report(state, f);
}

}  // namespace

BENCHMARK(BM_MapOpen)
    ->Arg(0)
    ->Arg(450)
    ->ArgName("levels")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_MapAtRest)
    ->Arg(0)
    ->Arg(450)
    ->ArgName("levels")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_MapScroll)
    ->Arg(0)
    ->Arg(450)
    ->ArgName("levels")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
