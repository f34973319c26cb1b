#pragma once
#include <string>
#include <string_view>

namespace Quillfen::Game::Common {

class GameState;

// One condition of winning a level. Every goal of a level must be complete to win.
class Goal {
public:
    static constexpr std::string_view kTypeName = "Quillfen.Game.Common.Goal";

    virtual ~Goal() = default;

    // The goal as the player reads it: "Reach 1000 points", "Collect 5 Purple".
    virtual std::string ToString() const = 0;
    virtual bool IsComplete(const GameState& state) const = 0;
    // How much of the goal is done, from 0 to 1 (1 once complete): the count so far over
    // the amount, the score over the target; all or nothing where there is no count.
    virtual double Share(const GameState& state) const { return IsComplete(state) ? 1.0 : 0.0; }

    template <class V>
    void Fields(V&) {}
};

}  // namespace Quillfen::Game::Common
