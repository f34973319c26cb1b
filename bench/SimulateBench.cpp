// Games per second of the simulator: the 30-move 9 x 9 level of bench/fixtures,
// 480 seeded games a run on 1, 2, 4 and 8 worker threads (the speed-up is the
// ratio of the games/s counters); and on one thread, every shipped level and the
// 9 x 10 boards of bench/fixtures with the end-of-level award on (the level of time
// played with a second of thought a tap). Use the real time of the run, not the CPU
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

// A level of bench/fixtures, read once and copied for every game.
SimulatedLevel Fixture(const std::string& name) {
    const fs::path root = Engine::Assets::Locate("", nullptr);
    const fs::path file = fs::canonical(root).parent_path() / "bench" / "fixtures" / (name + ".json");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    return {name, 1, [content = text.str(), path = file.string()] {
                auto result = Core::JsonReader::ReadText<Game::Common::Level>(content, path);
                if (!result.Ok()) throw Core::DataError(path, std::move(result.problems));
                return std::make_unique<Game::Common::Level>(std::move(result.value));
            }};
}

void BM_SimulateGames(benchmark::State& state) {
    const SimulatedLevel level = Fixture("Moves30");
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

// Games per second of one core on a level (the bot's bar is 1000 on every shipped one):
// 200 seeded games a run, on one worker thread.
void SimulateOnOneCore(benchmark::State& state, const SimulatedLevel& level, double think) {
    const fs::path root = Engine::Assets::Locate("", nullptr);
    SimulationOptions options;
    options.games = 200;
    options.jobs = 1;
    options.think = think;
    int64_t games = 0;
    for (auto _ : state) games += Simulate(root, {level}, options).front().games;
    state.counters["games/s"] = benchmark::Counter(static_cast<double>(games), benchmark::Counter::kIsRate);
}

void BM_SimulateShippedLevel(benchmark::State& state) {
    const int number = static_cast<int>(state.range(0));
    SimulateOnOneCore(state, SimulatedLevel{std::to_string(number), number, {}}, 0);
}

void BM_SimulateLargeBoard(benchmark::State& state, const std::string& name, double think) {
    SimulateOnOneCore(state, Fixture(name), think);
}

// Every level the assets ship (1.json, 2.json ... up to the first missing one), each a
// benchmark of its own: the figure per level, for levels added later too.
[[maybe_unused]] const int kShippedLevels = [] {
    const fs::path root = Engine::Assets::Locate("", nullptr);
    int last = 0;
    while (!root.empty() && fs::exists(root / "Levels" / (std::to_string(last + 1) + ".json"))) ++last;
    for (int n = 1; n <= last; ++n)
        benchmark::RegisterBenchmark("BM_SimulateShippedLevel", BM_SimulateShippedLevel)
            ->Arg(n)
            ->ArgName("level")
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    for (const auto& [name, think] :
         {std::pair{"Award9x10", 0.0}, std::pair{"Holes9x10", 0.0}, std::pair{"Time9x10", 1.0}})
        benchmark::RegisterBenchmark(("BM_SimulateLargeBoard/" + std::string(name)).c_str(), BM_SimulateLargeBoard,
                                     std::string(name), think)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    return last;
}();

}  // namespace
