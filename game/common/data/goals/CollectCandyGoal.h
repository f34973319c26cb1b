/*
 * Declares the goal of destroying links of one colour, with the two values a level file gives it.
 * Progress lives in the GameState passed to each query.
 */
#pragma once
#include "game/common/data/Enums.h"
#include "game/common/data/goals/Goal.h"

namespace Quillfen::Game::Common {

// Destroy at least `amount` links of one colour.
class CollectCandyGoal : public Goal {
public:
    static constexpr std::string_view kTypeName = "Quillfen.Game.Common.CollectCandyGoal";

    CandyColor candyType = CandyColor::Blue;
    int amount = 0;

    CollectCandyGoal() = default;
    CollectCandyGoal(CandyColor kind, int count) : candyType(kind), amount(count) {}

    std::string ToString() const override;
    bool IsComplete(const GameState& state) const override;
    double Share(const GameState& state) const override;

    template <class V>
    void Fields(V& v) {
        // The base adds no fields, so candyType and amount are all that is visited.
        Goal::Fields(v);
        v("candyType", candyType);
        v("amount", amount);
    }
};

}  // namespace Quillfen::Game::Common
