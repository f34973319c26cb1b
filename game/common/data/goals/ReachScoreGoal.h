/*
 * Declares the goal of reaching a score. The target is stored here, while the player's points come
 * from the GameState passed to each query.
 */
#pragma once
#include "game/common/data/goals/Goal.h"

namespace Quillfen::Game::Common {

// Reach at least `score` points.
class ReachScoreGoal : public Goal {
public:
    static constexpr std::string_view kTypeName = "Quillfen.Game.Common.ReachScoreGoal";

    int score = 0;

    ReachScoreGoal() = default;
    explicit ReachScoreGoal(int points) : score(points) {}

    std::string ToString() const override;
    bool IsComplete(const GameState& state) const override;
    double Share(const GameState& state) const override;

    template <class V>
    void Fields(V& v) {
        // The base adds no fields, so score is the only one.
        Goal::Fields(v);
        v("score", score);
    }
};

}  // namespace Quillfen::Game::Common
