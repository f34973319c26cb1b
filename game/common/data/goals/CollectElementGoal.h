/*
 * Declares the goal of destroying layers of one kind, with the two values a level file gives it.
 * Progress lives in the GameState passed to each query.
 */
#pragma once
#include "game/common/data/Enums.h"
#include "game/common/data/goals/Goal.h"

namespace Quillfen::Game::Common {

// Destroy at least `amount` layers of one kind.
class CollectElementGoal : public Goal {
public:
    static constexpr std::string_view kTypeName = "Quillfen.Game.Common.CollectElementGoal";

    ElementType elementType = ElementType::None;
    int amount = 0;

    CollectElementGoal() = default;
    CollectElementGoal(ElementType kind, int count) : elementType(kind), amount(count) {}

    std::string ToString() const override;
    bool IsComplete(const GameState& state) const override;
    double Share(const GameState& state) const override;

    template <class V>
    void Fields(V& v) {
        // The base adds no fields, so elementType and amount are all that is visited.
        Goal::Fields(v);
        v("elementType", elementType);
        v("amount", amount);
    }
};

}  // namespace Quillfen::Game::Common
