/*
 * Words the blocker goal and tests it by looking up its kind in the tally, where a kind not yet
 * counted reads as 0.
 */
#include "game/common/data/goals/CollectSpecialBlockGoal.h"

#include <fmt/format.h>

#include "game/common/data/goals/GameState.h"

namespace Quillfen::Game::Common {

std::string CollectSpecialBlockGoal::ToString() const { return fmt::format("Collect {} {}", amount, Common::ToString(specialBlockType)); }

bool CollectSpecialBlockGoal::IsComplete(const GameState& state) const { return state.CollectedSpecialBlocks(specialBlockType) >= amount; }

}  // namespace Quillfen::Game::Common
