#pragma once
#include <memory>
#include <vector>

#include "engine/scene/Object.h"

namespace Quillfen::Game::Common {

class GameBoard;
class FxPool;
class Tile;

// What a tapped special piece sets off.
class Combo {
public:
    virtual ~Combo() = default;
    Tile* tileA = nullptr;
    Tile* tileB = nullptr;
    virtual void Resolve(GameBoard& board, std::vector<Engine::GameObject*>& tiles, FxPool* fxPool) = 0;
};

class ColorBombCombo : public Combo {
public:
    // The bomb goes off: its own effects, score and layer, then the burst.
    void Resolve(GameBoard& board, std::vector<Engine::GameObject*>& tiles, FxPool* fxPool) override;
};

// A tapped colour bomb clears every link of one of the level's colours.
class ColorBombOnClick final : public ColorBombCombo {
public:
    void Resolve(GameBoard& board, std::vector<Engine::GameObject*>& tiles, FxPool* fxPool) override;
};

// These only say that the tapped piece fires by itself; the board explodes it.
class TwoWrappedCandyCombo final : public Combo {
public:
    void Resolve(GameBoard&, std::vector<Engine::GameObject*>&, FxPool*) override {}
};
class WrappedWithStripedCandyCombo final : public Combo {
public:
    void Resolve(GameBoard&, std::vector<Engine::GameObject*>&, FxPool*) override {}
};
class TwoStripedCandyCombo final : public Combo {
public:
    void Resolve(GameBoard&, std::vector<Engine::GameObject*>&, FxPool*) override {}
};

class ComboDetector {
public:
    std::unique_ptr<Combo> GetCombo(Tile* tileA, Tile* tileB) const;
};

}  // namespace Quillfen::Game::Common
