#pragma once
#include "game/common/data/Enums.h"

namespace Quillfen::Game::Common {

// What the board needs of the booster button that started booster mode: which
// booster it is, and a way to show the new stock.
class BoosterButton {
public:
    virtual BoosterType Booster() const = 0;
    virtual void UpdateAmount(int amount) = 0;

protected:
    ~BoosterButton() = default;
};

}  // namespace Quillfen::Game::Common
