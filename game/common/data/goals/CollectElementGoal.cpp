/*
 * Words the layer goal and compares the tally for its own kind with the amount; going past the
 * amount still counts as complete.
 */
#include "game/common/data/goals/CollectElementGoal.h"

#include <fmt/format.h>

#include "game/common/data/goals/GameState.h"

namespace Quillfen::Game::Common {

std::string CollectElementGoal::ToString() const { return fmt::format("Collect {} {}", amount, Common::ToString(elementType)); }

bool CollectElementGoal::IsComplete(const GameState& state) const { return state.CollectedElements(elementType) >= amount; }

}  // namespace Quillfen::Game::Common
