// The frame of a shipped level's real board (the game's own scene: links,
// cells, the top strip, the interface) drawn headless at 540 x 960 into the
// software surface, at rest and in the middle of a cascade, and frames of
// play as a window draws them (only what changed). Each is measured on level
// 3's board (/0) and on the largest board a level may have (/1: that level's
// cells repeated over 20 x 30), with moves and goals raised so that the game
// goes on. Reports the items, copies, rectangles and scaled or turned pixels
// of the frame.
//
//   build/release/bench/quillfen_bench --benchmark_filter=BoardFrame
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/motion/Animator.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Context.h"
#include "game/common/board/GameBoard.h"
#include "game/common/data/Level.h"
#include "game/tools/Bot.h"

using namespace Quillfen;
using namespace Quillfen::Engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kLevel = 3;  // ice over the middle rows: cells, links of both kinds, blockers
constexpr uint32_t kSeed = 1;

enum class Board { Level, Largest };

// kLevel's file, with moves and goals enough that twenty seconds are all play;
// for the largest board its cells repeated over the most a level may have.
std::string LevelFile(const std::string& root, Board board) {
    Assets assets;
    assets.SetRoot(root);
    const auto text = assets.ReadText("Levels/" + std::to_string(kLevel));
    if (!text) return {};
    nlohmann::json level = nlohmann::json::parse(*text);
    level["limit"] = 99;
    for (auto& goal : level["goals"])
        if (goal.contains("amount")) goal["amount"] = 999;
    if (board == Board::Largest) {
        const int w = level["width"].get<int>(), h = level["height"].get<int>();
        const nlohmann::json cells = level["tiles"];
        nlohmann::json tiles = nlohmann::json::array();
        for (int y = 0; y < Game::Common::Level::kMaxRows; ++y)
            for (int x = 0; x < Game::Common::Level::kMaxColumns; ++x)
                tiles.push_back(cells[static_cast<size_t>((y % h) * w + x % w)]);
        level["width"] = Game::Common::Level::kMaxColumns;
        level["height"] = Game::Common::Level::kMaxRows;
        level["tiles"] = tiles;
    }
    return level.dump();
}

struct BoardFrame {
    std::unique_ptr<Game::Tools::Bot> bot;
    std::unique_ptr<HeadlessPlatform> platform;

    // At rest (frames < 0), or `frames` frames into play: whenever the board
    // comes to rest the bot taps the cell it would choose.
    explicit BoardFrame(int frames, Board board = Board::Level) {
        const auto root = Assets::Locate("", nullptr);
        if (root.empty()) return;
        Game::Tools::Bot::Options options;
        options.level = kLevel;
        const std::string file = LevelFile(root, board);
        if (file.empty()) return;
        options.levelSource = [file] { return Game::Common::Level::FromFileText("board.json", file); };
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
int BusiestFrame(Board board) {
    BoardFrame probe(0, board);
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

Board BoardOf(const benchmark::State& state) { return state.range(0) == 0 ? Board::Level : Board::Largest; }

// Draws the same frame again and again (as a moving board draws each frame).
void DrawFrame(benchmark::State& state, int frames) {
    BoardFrame f(frames, BoardOf(state));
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
    static const int busiest[2] = {BusiestFrame(Board::Level), BusiestFrame(Board::Largest)};
    const int frame = busiest[state.range(0) == 0 ? 0 : 1];
    DrawFrame(state, frame);
    state.counters["frame"] = frame;
}

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Twenty seconds of the bot's play as a window draws it: each iteration is one
// frame (the game's step, then only what changed drawn), a tap whenever the
// board comes to rest. Reports the share of frames drawn and drawn in part,
// the drawing's mean per frame drawn, and the worst frame (step and drawing).
void BM_BoardFramePlay(benchmark::State& state) {
    BoardFrame f(-1, BoardOf(state));
    if (!f.bot) {
        state.SkipWithError("the game's assets were not found");
        return;
    }
    ContextScope scope(f.ctx());
    Renderer& renderer = f.platform->renderer();
    renderer.Render(f.ctx());
    const auto drawn = renderer.stats().framesDrawn, partial = renderer.stats().framesPartial;
    double drawing = 0, worst = 0, worstStep = 0, worstDraw = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        f.PlayFrame();
        const auto t1 = Clock::now();
        renderer.Render(f.ctx());
        const auto t2 = Clock::now();
        drawing += Ms(t2 - t1);
        worst = std::max(worst, Ms(t2 - t0));
        worstStep = std::max(worstStep, Ms(t1 - t0));
        worstDraw = std::max(worstDraw, Ms(t2 - t1));
    }
    state.counters["rasterised"] = static_cast<double>(renderer.sprites().rasterisations());
    state.counters["worstStepMs"] = worstStep;
    state.counters["worstDrawMs"] = worstDraw;
    const double n = static_cast<double>(state.iterations());
    const double frames = static_cast<double>(renderer.stats().framesDrawn - drawn);
    state.counters["drawn%"] = 100.0 * frames / n;
    state.counters["partial%"] = 100.0 * static_cast<double>(renderer.stats().framesPartial - partial) / n;
    state.counters["drawMs"] = frames > 0 ? drawing / frames : 0.0;
    state.counters["worstMs"] = worst;
}

// A board left alone: each frame steps the game and renders only if something
// changed. Reports the worst frame of its first ten seconds and after.
void BM_BoardFrameLeftAlone(benchmark::State& state) {
    BoardFrame f(-1, BoardOf(state));
    if (!f.bot) {
        state.SkipWithError("the game's assets were not found");
        return;
    }
    ContextScope scope(f.ctx());
    Renderer& renderer = f.platform->renderer();
    // Ten seconds: past the hint. The worst frame counts from the second
    // second on (the first frame draws everything for the first time).
    double worst = 0;
    for (int i = 0; i < 600; ++i) {
        const auto t0 = Clock::now();
        f.ctx().Step(kFrame);
        renderer.Render(f.ctx());
        if (i >= 60) worst = std::max(worst, Ms(Clock::now() - t0));
    }
    const uint64_t drawn = renderer.stats().framesDrawn;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        f.ctx().Step(kFrame);
        renderer.Render(f.ctx());
        worst = std::max(worst, Ms(Clock::now() - t0));
    }
    state.counters["worstMs"] = worst;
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
    BoardFrame f(-1, BoardOf(state));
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

BENCHMARK(BM_BoardFrameAtRest)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BoardFrameMidCascade)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
// 1200 frames: the same twenty seconds of play in each repetition.
BENCHMARK(BM_BoardFramePlay)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1200)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BoardFrameHint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BoardFrameLeftAlone)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
