#pragma once
#include "game/common/data/Enums.h"
#include "game/common/data/goals/Goal.h"

namespace Quillfen::Game::Common {

// Collect at least `amount` collectables of one kind; the board drops no more than that.
class CollectCollectableGoal : public Goal {
public:
    static constexpr std::string_view kTypeName = "Quillfen.Game.Common.CollectCollectableGoal";

    CollectableType collectableType = CollectableType::Cherry;
    int amount = 0;

    CollectCollectableGoal() = default;
    CollectCollectableGoal(CollectableType kind, int count) : collectableType(kind), amount(count) {}

    std::string ToString() const override;
    bool IsComplete(const GameState& state) const override;
    double Share(const GameState& state) const override;

    template <class V>
    void Fields(V& v) {
        Goal::Fields(v);
        v("collectableType", collectableType);
        v("amount", amount);
    }
};

}  // namespace Quillfen::Game::Common
