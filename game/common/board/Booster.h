#pragma once
#include <memory>

#include "game/common/data/Enums.h"

namespace Quillfen::Engine {
class GameObject;
}

namespace Quillfen::Game::Common {

class GameBoard;

// What a blast booster does to the piece the player picked. Stateless; the
// board makes one per use, resolves it once, then spends the booster and
// starts its gravity pass. The board never passes an unbreakable block or a
// collectable. The switch exchanges two pieces and has no class here.
class Booster {
public:
    virtual ~Booster() = default;
    virtual void Resolve(GameBoard& board, Engine::GameObject* tile) = 0;
};

// The bolt cutter: the piece explodes with its own reach (a striped link its
// line, a wrapped link its block), and the blockers beside it are hit.
class LollipopBooster final : public Booster {
public:
    void Resolve(GameBoard& board, Engine::GameObject* tile) override;
};

// The bomb: the 3x3 block around the piece, row by row, the piece itself in
// the middle; cells off the board, empty or holding a piece that cannot be
// destroyed are skipped.
class BombBooster final : public Booster {
public:
    void Resolve(GameBoard& board, Engine::GameObject* tile) override;
};

// The colour bomb: the piece explodes as for the bolt cutter and a colour bomb
// takes its cell, ready to be tapped.
class ColorBombBooster final : public Booster {
public:
    void Resolve(GameBoard& board, Engine::GameObject* tile) override;
};

// The booster object of a blast booster, or null for the switch.
std::unique_ptr<Booster> MakeBooster(BoosterType type);

}  // namespace Quillfen::Game::Common
