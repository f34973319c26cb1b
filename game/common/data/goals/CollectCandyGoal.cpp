/*
 * Words the colour goal and tests it against the tally. With an amount of 5, a count of 4 fails
 * and 5 passes.
 */
#include "game/common/data/goals/CollectCandyGoal.h"

#include <fmt/format.h>

#include "game/common/data/goals/GameState.h"

namespace Quillfen::Game::Common {

std::string CollectCandyGoal::ToString() const { return fmt::format("Collect {} {}", amount, Common::ToString(candyType)); }

bool CollectCandyGoal::IsComplete(const GameState& state) const { return state.CollectedCandies(candyType) >= amount; }

}  // namespace Quillfen::Game::Common
