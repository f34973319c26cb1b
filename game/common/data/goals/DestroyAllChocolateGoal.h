#pragma once
#include "game/common/data/goals/Goal.h"

namespace Quillfen::Game::Common {

// Destroy every padlock. `completed` is set by the goal's interface element once it sees
// GameState::destroyedAllChocolates; the state itself is not consulted.
class DestroyAllChocolateGoal : public Goal {
public:
    static constexpr std::string_view kTypeName = "Quillfen.Game.Common.DestroyAllChocolateGoal";

    bool completed = false;

    std::string ToString() const override;
    bool IsComplete(const GameState& state) const override;

    template <class V>
    void Fields(V& v) {
        Goal::Fields(v);
        v("completed", completed);
    }
    // The run-time state is left out of a written level unless it is set.
    static bool OmitWhenDefault(std::string_view key) { return key == "completed"; }
};

}  // namespace Quillfen::Game::Common
