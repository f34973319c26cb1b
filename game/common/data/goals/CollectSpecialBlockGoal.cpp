/*
 * Measures a blocker goal against the tally in GameState, reading the current count on each call
 * and storing no progress.
 */
#include "game/common/data/goals/CollectSpecialBlockGoal.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/common/data/goals/GameState.h"

namespace Quillfen::Game::Common {

std::string CollectSpecialBlockGoal::ToString() const {
    return fmt::format("Collect {} {}", amount, Common::ToString(specialBlockType));
}

bool CollectSpecialBlockGoal::IsComplete(const GameState& state) const {
    return state.CollectedSpecialBlocks(specialBlockType) >= amount;
}

double CollectSpecialBlockGoal::Share(const GameState& state) const {
    // An amount of 0 is complete at once and never divides; 3 of 6 gives 0.5.
    if (IsComplete(state)) return 1.0;
    return amount <= 0
               ? 0.0
               : std::clamp(static_cast<double>(state.CollectedSpecialBlocks(specialBlockType)) / amount, 0.0, 1.0);
}

}  // namespace Quillfen::Game::Common
