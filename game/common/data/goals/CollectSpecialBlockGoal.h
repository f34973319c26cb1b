/*
 * Declares the goal of destroying blockers of one kind, with the two values a level file gives it.
 * Progress lives in the GameState passed to each query.
 */
#pragma once
#include "game/common/data/Enums.h"
#include "game/common/data/goals/Goal.h"

namespace Quillfen::Game::Common {

// Destroy at least `amount` blockers of one kind.
class CollectSpecialBlockGoal : public Goal {
public:
    static constexpr std::string_view kTypeName = "Quillfen.Game.Common.CollectSpecialBlockGoal";

    SpecialBlockType specialBlockType = SpecialBlockType::Marshmallow;
    int amount = 0;

    CollectSpecialBlockGoal() = default;
    CollectSpecialBlockGoal(SpecialBlockType kind, int count) : specialBlockType(kind), amount(count) {}

    std::string ToString() const override;
    bool IsComplete(const GameState& state) const override;
    double Share(const GameState& state) const override;

    template <class V>
    void Fields(V& v) {
        // The base adds no fields, so specialBlockType and amount are all that is visited.
        Goal::Fields(v);
        v("specialBlockType", specialBlockType);
        v("amount", amount);
    }
};

}  // namespace Quillfen::Game::Common
