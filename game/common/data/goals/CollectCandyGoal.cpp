/*
 * Measures a colour goal against the tally in GameState. Progress is not stored here: each call
 * reads the current count.
 */
#include "game/common/data/goals/CollectCandyGoal.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/common/data/goals/GameState.h"

namespace Quillfen::Game::Common {

std::string CollectCandyGoal::ToString() const {
    return fmt::format("Collect {} {}", amount, Common::ToString(candyType));
}

bool CollectCandyGoal::IsComplete(const GameState& state) const { return state.CollectedCandies(candyType) >= amount; }

double CollectCandyGoal::Share(const GameState& state) const {
    // Handles an amount of 0 before the division; otherwise 3 of 12 gives 0.25.
    if (IsComplete(state)) return 1.0;
    return amount <= 0 ? 0.0 : std::clamp(static_cast<double>(state.CollectedCandies(candyType)) / amount, 0.0, 1.0);
}

}  // namespace Quillfen::Game::Common
