#pragma once
#include "game/common/data/StripeDirection.h"
#include "game/common/pieces/Candy.h"

namespace Quillfen::Game::Common {

// A special link that clears its whole row or column.
class StripedCandy : public Candy {
public:
    StripedCandy() { kind_ = Kind::Special; }
    StripeDirection direction = StripeDirection::Horizontal;  // a template value
    // The pieces the latest Explode reached; kept while the piece rests in its pool.
    std::vector<Engine::GameObject*> cachedTiles;

    std::vector<Engine::GameObject*> Explode() override;
    void ShowExplosionFx(FxPool* pool) override;
};

// A special link that clears the 3x3 block around it.
class WrappedCandy : public Candy {
public:
    WrappedCandy() { kind_ = Kind::Special; }
    std::vector<Engine::GameObject*> Explode() override;
    void ShowExplosionFx(FxPool* pool) override;
};

// Clears every link of one colour when tapped.
class ColorBomb : public Tile {
public:
    ColorBomb() { kind_ = Kind::Special; }
    std::vector<Engine::GameObject*> Explode() override { return {gameObject()}; }
    void ShowExplosionFx(FxPool* pool) override;
    void UpdateGameState(GameState&) override {}
};

}  // namespace Quillfen::Game::Common
