// Games per second of the simulator: the 30-move 9 x 9 level of bench/fixtures,
// 480 seeded games a run on 1, 2, 4 and 8 worker threads (the speed-up is the
// ratio of the games/s counters). Use the real time of the run, not the CPU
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

}  // namespace
