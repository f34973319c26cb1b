#pragma once
#include <string>

#include "game/common/data/Enums.h"
#include "game/common/pieces/Tile.h"

namespace Quillfen::Game::Common {

// A chain link of one colour, lying vertically, horizontally or doubled.
class Candy : public Tile {
public:
    enum class Orientation : int32_t { Vertical = 0, Horizontal = 1, Both = 2 };

    CandyColor color = CandyColor::Blue;  // a template value
    Orientation currentOrientation = Orientation::Vertical;
    Engine::GameObject* link = nullptr;        // connector: down (Vertical, Both) or right (Horizontal)
    Engine::GameObject* secondLink = nullptr;  // connector to the right of a Both link
    std::string chain;                         // single-chain sprite
    std::string doubleChain;                   // double-chain sprite

    bool CountsHorizontally() const {
        return currentOrientation == Orientation::Horizontal || currentOrientation == Orientation::Both;
    }
    bool CountsVertically() const {
        return currentOrientation == Orientation::Vertical || currentOrientation == Orientation::Both;
    }
    // Shows the orientation: the single chain (turned 90 degrees when lying
    // horizontally) or the double chain.
    void SetOrientation(Orientation orientation);

    std::vector<Engine::GameObject*> Explode() override;
    void ShowExplosionFx(FxPool* pool) override;
    void UpdateGameState(GameState& state) override;
};

// The link a cell holds (special links included), or null.
inline const Candy* LinkOf(const Engine::GameObject* tile) { return tile ? tile->GetComponent<Candy>() : nullptr; }

}  // namespace Quillfen::Game::Common
