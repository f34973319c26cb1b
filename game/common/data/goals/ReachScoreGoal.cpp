/*
 * Compares the running score with the target on each call.
 */
#include "game/common/data/goals/ReachScoreGoal.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/common/data/goals/GameState.h"

namespace Quillfen::Game::Common {

std::string ReachScoreGoal::ToString() const { return fmt::format("Reach {} points", score); }

bool ReachScoreGoal::IsComplete(const GameState& state) const { return state.score >= score; }

double ReachScoreGoal::Share(const GameState& state) const {
    // A target of 0 is complete at once and never divides; 250 of 1000 points gives 0.25.
    if (IsComplete(state)) return 1.0;
    return score <= 0 ? 0.0 : std::clamp(static_cast<double>(state.score) / score, 0.0, 1.0);
}

}  // namespace Quillfen::Game::Common
