// Games per second of the simulator: the 30-move 9 x 9 level of bench/fixtures,
// 480 seeded games a run on 1, 2, 4 and 8 worker threads (the speed-up is the
// ratio of the games/s counters); and on one thread, shipped levels 1, 10, 20, 30 and
// 45. Use the real time of the run, not the CPU
// time of the main thread, which only waits.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "core/data/DataError.h"
#include "core/data/JsonReader.h"
#include "engine/services/Assets.h"
#include "game/common/data/Level.h"
#include "game/tools/BotSimulation.h"

using namespace Quillfen;
using namespace Quillfen::Game::Tools;

namespace {

namespace fs = std::filesystem;

SimulatedLevel Moves30() {
    const fs::path root = Engine::Assets::Locate("", nullptr);
    const fs::path file = fs::canonical(root).parent_path() / "bench" / "fixtures" / "Moves30.json";
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    return {"Moves30", 1, [content = text.str(), path = file.string()] {
                auto result = Core::JsonReader::ReadText<Game::Common::Level>(content, path);
                if (!result.Ok()) throw Core::DataError(path, std::move(result.problems));
                return std::make_unique<Game::Common::Level>(std::move(result.value));
            }};
}

void BM_SimulateGames(benchmark::State& state) {
    const SimulatedLevel level = Moves30();
    const fs::path root = Engine::Assets::Locate("", nullptr);
    SimulationOptions options;
    options.games = 480;
    options.jobs = static_cast<int>(state.range(0));
    int64_t games = 0;
    double moves = 0;
    for (auto _ : state) {
        const auto stats = Simulate(root, {level}, options);
        for (const GameRecord& r : stats.front().records) moves += r.movesUsed;
        games += stats.front().games;
    }
    state.counters["games/s"] = benchmark::Counter(static_cast<double>(games), benchmark::Counter::kIsRate);
    state.counters["moves/game"] = moves / static_cast<double>(games);
}
BENCHMARK(BM_SimulateGames)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

// Games per second of one core on shipped levels (the bot's bar is 1000 on every one):
// 200 seeded games a run, on one worker thread.
void BM_SimulateShippedLevel(benchmark::State& state) {
    const fs::path root = Engine::Assets::Locate("", nullptr);
    const int number = static_cast<int>(state.range(0));
    if (root.empty() || !fs::exists(root / "Levels" / (std::to_string(number) + ".json"))) {
        state.SkipWithError("the shipped level was not found");
        return;
    }
    SimulationOptions options;
    options.games = 200;
    options.jobs = 1;
    int64_t games = 0;
    for (auto _ : state)
        games += Simulate(root, {SimulatedLevel{std::to_string(number), number, {}}}, options).front().games;
    state.counters["games/s"] = benchmark::Counter(static_cast<double>(games), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimulateShippedLevel)
    ->Arg(1)
    ->Arg(10)
    ->Arg(20)
    ->Arg(30)
    ->Arg(45)
    ->ArgName("level")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
