// Feeds arbitrary bytes to the level and configuration readers, and exercises what the game
// does with a record that reads cleanly. Any crash, hang, leak or undefined behaviour is a bug.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/data/DataError.h"
#include "core/data/JsonReader.h"
#include "game/common/data/GameConfiguration.h"
#include "game/common/data/Level.h"
#include "game/common/data/goals/GameState.h"

namespace {

using namespace Quillfen;
using Game::Common::GameConfiguration;
using Game::Common::GameState;
using Game::Common::Level;

std::size_t Touch(const Level& level) {
    std::size_t sum = level.CheckConsistency(level.id).size();
    GameState state;
    state.Reset();
    for (const auto& goal : level.goals) {
        if (!goal) continue;
        sum += goal->ToString().size();
        sum += goal->IsComplete(state) ? 1 : 0;
    }
    return sum;
}

std::size_t Touch(const GameConfiguration& config) {
    std::size_t sum = 0;
    for (const auto& kind : Core::DescriptionOf<Game::Common::TileScoreType>().values) {
        sum += static_cast<std::size_t>(config.GetTileScore(static_cast<Game::Common::TileScoreType>(kind.number)));
    }
    for (const auto& kind : Core::DescriptionOf<Game::Common::ElementType>().values) {
        sum += static_cast<std::size_t>(config.GetElementScore(static_cast<Game::Common::ElementType>(kind.number)));
    }
    sum += config.CheckConsistency().size();
    // Files may hold any float here, negative ones included.
    sum += config.GetZoomLevel(1080, 1920) > 0.0f ? 1 : 0;
    sum += config.GetCanvasScalingMatch(1080, 1920) > 0.0f ? 1 : 0;
    return sum;
}

template <class T>
std::size_t ReadAs(std::string_view text, const char* file) {
    // As validate --strict reads it: keys that name no field are noted as well.
    Core::JsonReader parser(file);
    std::size_t sum = 0;
    if (const auto json = parser.Parse(text)) {
        std::vector<Core::DataProblem> unknownKeys;
        sum += Core::JsonReader::ReadJson<T>(*json, file, &unknownKeys).problems.size() + unknownKeys.size();
    }
    auto result = Core::JsonReader::ReadText<T>(text, file);
    if (result.Ok()) return sum + Touch(result.value);
    // The message a failed load carries.
    return sum + std::string_view(Core::DataError(file, std::move(result.problems)).what()).size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    volatile std::size_t sink = 0;
    sink = sink + ReadAs<Level>(text, "Levels/1.json");
    sink = sink + ReadAs<GameConfiguration>(text, "game_configuration.json");
    sink = sink + Core::JsonReader::DuplicateKeys(text).size();
    return 0;
}
