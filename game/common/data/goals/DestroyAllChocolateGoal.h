#pragma once
#include "game/common/data/goals/Goal.h"

namespace Quillfen::Game::Common {

// Destroy every padlock. `completed` is set by Refresh, when the interface refreshes
// the goals and the state says no padlock is left (GameState::destroyedAllChocolates);
// IsComplete does not consult the state.
class DestroyAllChocolateGoal : public Goal {
public:
    static constexpr std::string_view kTypeName = "Quillfen.Game.Common.DestroyAllChocolateGoal";

    bool completed = false;

    std::string ToString() const override;
    bool IsComplete(const GameState& state) const override;
    // completed := true once the state has no padlock left. True when this call
    // completed the goal (its element then shows the tick), false otherwise.
    bool Refresh(const GameState& state);

    template <class V>
    void Fields(V& v) {
        Goal::Fields(v);
        v("completed", completed);
    }
    // The run-time state is left out of a written level unless it is set.
    static bool OmitWhenDefault(std::string_view key) { return key == "completed"; }
};

}  // namespace Quillfen::Game::Common
