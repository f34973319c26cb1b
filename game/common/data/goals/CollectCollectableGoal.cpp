/*
 * Words the collectable goal and tests it against the tally for that kind alone; counts of other
 * collectables do not help it.
 */
#include "game/common/data/goals/CollectCollectableGoal.h"

#include <fmt/format.h>

#include "game/common/data/goals/GameState.h"

namespace Quillfen::Game::Common {

std::string CollectCollectableGoal::ToString() const { return fmt::format("Collect {} {}", amount, Common::ToString(collectableType)); }

bool CollectCollectableGoal::IsComplete(const GameState& state) const { return state.CollectedCollectables(collectableType) >= amount; }

}  // namespace Quillfen::Game::Common
