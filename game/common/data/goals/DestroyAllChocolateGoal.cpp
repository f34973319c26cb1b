/*
 * Returns a fixed text and the stored flag, so the state parameter stays unnamed.
 */
#include "game/common/data/goals/DestroyAllChocolateGoal.h"

namespace Quillfen::Game::Common {

std::string DestroyAllChocolateGoal::ToString() const { return "Destroy all padlocks"; }

bool DestroyAllChocolateGoal::IsComplete(const GameState&) const { return completed; }

}  // namespace Quillfen::Game::Common
