#pragma once
#include "game/common/data/Enums.h"
#include "game/common/pieces/Tile.h"

namespace Quillfen::Game::Common {

// A blocker occupying a cell.
class SpecialBlock : public Tile {
public:
    SpecialBlock() { kind_ = Kind::Block; }
    SpecialBlockType type = SpecialBlockType::Marshmallow;  // a template value

    std::vector<Engine::GameObject*> Explode() override { return {}; }
    void ShowExplosionFx(FxPool* pool) override;
    void UpdateGameState(GameState& state) override;
};

// A padlock: spreads when a move destroys none.
class Chocolate : public SpecialBlock {};
// Cleared by explosions next to it.
class Marshmallow : public SpecialBlock {};
// Survives everything; it has no explosion effect.
class Unbreakable : public SpecialBlock {};

// A piece to be brought down to the bottom row.
class Collectable : public Tile {
public:
    Collectable() { kind_ = Kind::Collectable; }
    CollectableType type = CollectableType::Cherry;  // a template value

    std::vector<Engine::GameObject*> Explode() override { return {}; }
    void ShowExplosionFx(FxPool*) override {}
    void UpdateGameState(GameState&) override {}
};

}  // namespace Quillfen::Game::Common
