// The board's hot paths, headless: the three detectors and the connector and
// candidate pass on a full 9 x 9 board, looking up a piece's link component,
// building a board, one move with its cascades from the tap to rest, and whole
// bot games (the 30-move level in bench/fixtures). The moves and games run
// fast-stepped (argument 1) or frame by frame (argument 0) for the ratio.
// Run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// for medians.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "core/data/DataError.h"
#include "core/data/JsonReader.h"
#include "engine/scene/Context.h"
#include "engine/services/Assets.h"
#include "game/common/board/GameBoard.h"
#include "game/common/data/Level.h"
#include "game/tools/Bot.h"

using namespace Quillfen;
using Game::Tools::Bot;

namespace {

namespace fs = std::filesystem;

const fs::path& AssetsRoot() {
    static const fs::path root = Engine::Assets::Locate("", nullptr);
    return root;
}

// bench/fixtures beside the assets (the build folder links to them).
std::function<std::unique_ptr<Game::Common::Level>()> Fixture(const std::string& name) {
    const fs::path file = fs::canonical(AssetsRoot()).parent_path() / "bench" / "fixtures" / name;
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    return [content = text.str(), path = file.string()] {
        auto result = Core::JsonReader::ReadText<Game::Common::Level>(content, path);
        if (!result.Ok()) throw Core::DataError(path, std::move(result.problems));
        return std::make_unique<Game::Common::Level>(std::move(result.value));
    };
}

Bot::Options Options(const std::string& fixture, uint32_t seed, bool fast) {
    Bot::Options o;
    o.levelSource = Fixture(fixture);
    o.seed = seed;
    o.fastStepping = fast;
    return o;
}

// A board some moves into a game, so that refills have brought double links.
std::unique_ptr<Bot> PlayedBoard() {
    auto bot = std::make_unique<Bot>(AssetsRoot(), Options("Endless.json", 7, true));
    for (int i = 0; i < 6; ++i) bot->PlayMove();
    return bot;
}

void BM_Detector(benchmark::State& state) {
    auto bot = PlayedBoard();
    Engine::ContextScope scope(bot->context());
    const Game::Common::GameBoard& board = bot->board();
    const int which = static_cast<int>(state.range(0));
    size_t found = 0;
    for (auto _ : state) {
        if (which == 0 || which == 3) found += board.lShapedMatchDetectorChains.DetectMatches(board).size();
        if (which == 1 || which == 3) found += board.horizontalMatchDetector.DetectMatches(board).size();
        if (which == 2 || which == 3) found += board.verticalMatchDetector.DetectMatches(board).size();
    }
    benchmark::DoNotOptimize(found);
    state.SetLabel(which == 0 ? "corners" : which == 1 ? "rows" : which == 2 ? "columns" : "all three");
}
BENCHMARK(BM_Detector)->DenseRange(0, 3);

// Connectors and candidate pairs: run after every turn and twice in every gravity step.
void BM_DetectPossibleSwaps(benchmark::State& state) {
    auto bot = PlayedBoard();
    Engine::ContextScope scope(bot->context());
    Game::Common::GameBoard& board = bot->board();
    for (auto _ : state) benchmark::DoNotOptimize(board.DetectPossibleSwaps(false));
}
BENCHMARK(BM_DetectPossibleSwaps);

// What every cell visit of the board pays: finding the link component of a piece.
void BM_GetComponentLink(benchmark::State& state) {
    auto bot = PlayedBoard();
    const auto& tiles = bot->board().tiles;
    size_t i = 0;
    for (auto _ : state) {
        const Engine::GameObject* t = tiles[i++ % tiles.size()];
        benchmark::DoNotOptimize(t ? t->GetComponent<Game::Common::Candy>() : nullptr);
    }
}
BENCHMARK(BM_GetComponentLink);

// A fresh context with its templates and the 9 x 9 level built and started: what each bot game pays.
void BM_BuildBoardScene(benchmark::State& state) {
    auto source = Fixture("Moves30.json");
    uint32_t seed = 1;
    for (auto _ : state) {
        Bot::Options o;
        o.levelSource = source;
        o.seed = seed++;
        Bot bot(AssetsRoot(), o);
        benchmark::DoNotOptimize(bot.board().tiles.data());
    }
}
BENCHMARK(BM_BuildBoardScene)->Unit(benchmark::kMicrosecond);

// The board alone built again in its scene (pools warm, level read again).
void BM_ResetLevelData(benchmark::State& state) {
    Bot bot(AssetsRoot(), Options("Moves30.json", 1, true));
    Engine::ContextScope scope(bot.context());
    for (auto _ : state) bot.board().ResetLevelData();
}
BENCHMARK(BM_ResetLevelData)->Unit(benchmark::kMicrosecond);

// One engine frame with the board at rest and its scene around it.
void BM_FrameAtRest(benchmark::State& state) {
    Bot bot(AssetsRoot(), Options("Moves30.json", 1, true));
    for (auto _ : state) bot.context().Step(1.0f / 60.0f);
}
BENCHMARK(BM_FrameAtRest);

// One move: the bot's choices and taps until a turn matches (the free turns
// that line links up come first), the matches and every cascade, to rest.
void BM_MoveWithCascades(benchmark::State& state) {
    const bool fast = state.range(0) != 0;
    Bot::Options o = Options("Endless.json", 3, fast);
    o.maxSeconds = 1e9;
    auto bot = std::make_unique<Bot>(AssetsRoot(), o);
    int64_t moves = 0;
    uint64_t frames = 0, steps = 0;
    int cascades = 0, taps = 0;
    for (auto _ : state) {
        const Bot::Result before = bot->CurrentResult();
        Bot::Result after = before;
        while (after.movesUsed == before.movesUsed) {
            if (!bot->PlayMove()) {
                state.SkipWithError("the endless game ended");
                break;
            }
            after = bot->CurrentResult();
        }
        frames += after.frames - before.frames;
        steps += after.steps - before.steps;
        cascades += after.cascades - before.cascades;
        taps += after.taps - before.taps;
        ++moves;
    }
    const auto perMove = [&](double v) { return v / static_cast<double>(moves); };
    state.SetItemsProcessed(moves);
    state.counters["taps/move"] = perMove(static_cast<double>(taps));
    state.counters["frames/move"] = perMove(static_cast<double>(frames));
    state.counters["steps/move"] = perMove(static_cast<double>(steps));
    state.counters["cascades/move"] = perMove(cascades);
    state.SetLabel(fast ? "fast-stepped" : "frame by frame");
}
BENCHMARK(BM_MoveWithCascades)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Whole games of the 30-move 9 x 9 level, one after another on one core.
void BM_BotGame(benchmark::State& state) {
    const bool fast = state.range(0) != 0;
    auto source = Fixture("Moves30.json");
    uint32_t seed = 1;
    int64_t games = 0;
    double moves = 0;
    for (auto _ : state) {
        Bot::Options o;
        o.levelSource = source;
        o.seed = seed++;
        o.fastStepping = fast;
        const Bot::Result r = Bot::PlayGame(AssetsRoot(), o);
        if (!r.finished) state.SkipWithError("a game did not end");
        moves += r.movesUsed;
        ++games;
    }
    state.SetItemsProcessed(games);
    state.counters["moves/game"] = moves / static_cast<double>(games);
    state.SetLabel(fast ? "fast-stepped" : "frame by frame");
}
BENCHMARK(BM_BotGame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
