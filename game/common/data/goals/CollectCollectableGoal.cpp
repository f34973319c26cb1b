/*
 * Measures a collectable goal against the tally in GameState, reading the current count on each
 * call and storing no progress.
 */
#include "game/common/data/goals/CollectCollectableGoal.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/common/data/goals/GameState.h"

namespace Quillfen::Game::Common {

std::string CollectCollectableGoal::ToString() const {
    return fmt::format("Collect {} {}", amount, Common::ToString(collectableType));
}

bool CollectCollectableGoal::IsComplete(const GameState& state) const {
    return state.CollectedCollectables(collectableType) >= amount;
}

double CollectCollectableGoal::Share(const GameState& state) const {
    // An amount of 0 is complete at once and never divides; 1 of 4 gives 0.25.
    if (IsComplete(state)) return 1.0;
    return amount <= 0
               ? 0.0
               : std::clamp(static_cast<double>(state.CollectedCollectables(collectableType)) / amount, 0.0, 1.0);
}

}  // namespace Quillfen::Game::Common
