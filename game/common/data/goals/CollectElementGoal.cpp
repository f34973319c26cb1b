/*
 * Measures a layer goal against the tally in GameState, reading the current count on each call.
 */
#include "game/common/data/goals/CollectElementGoal.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/common/data/goals/GameState.h"

namespace Quillfen::Game::Common {

std::string CollectElementGoal::ToString() const {
    return fmt::format("Collect {} {}", amount, Common::ToString(elementType));
}

bool CollectElementGoal::IsComplete(const GameState& state) const {
    return state.CollectedElements(elementType) >= amount;
}

double CollectElementGoal::Share(const GameState& state) const {
    // Completion comes first, so an amount of 0 gives 1 without dividing; 2 of 8 gives 0.25.
    if (IsComplete(state)) return 1.0;
    return amount <= 0 ? 0.0 : std::clamp(static_cast<double>(state.CollectedElements(elementType)) / amount, 0.0, 1.0);
}

}  // namespace Quillfen::Game::Common
