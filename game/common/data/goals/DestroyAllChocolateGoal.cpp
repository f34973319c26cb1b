/*
 * Latches the goal: Refresh copies the state's flag into completed once.
 */
#include "game/common/data/goals/DestroyAllChocolateGoal.h"

#include "game/common/data/goals/GameState.h"

namespace Quillfen::Game::Common {

std::string DestroyAllChocolateGoal::ToString() const { return "Destroy all padlocks"; }

bool DestroyAllChocolateGoal::IsComplete(const GameState&) const { return completed; }

bool DestroyAllChocolateGoal::Refresh(const GameState& state) {
    // A goal already completed returns false, so the caller hears of the change only once.
    if (completed || !state.destroyedAllChocolates) return false;
    completed = true;
    return true;
}

}  // namespace Quillfen::Game::Common
