/*
 * Words the score goal and tests it on the state's score: a target of 1000 fails at 999 and passes
 * at 1000.
 */
#include "game/common/data/goals/ReachScoreGoal.h"

#include <fmt/format.h>

#include "game/common/data/goals/GameState.h"

namespace Quillfen::Game::Common {

std::string ReachScoreGoal::ToString() const { return fmt::format("Reach {} points", score); }

bool ReachScoreGoal::IsComplete(const GameState& state) const { return state.score >= score; }

}  // namespace Quillfen::Game::Common
