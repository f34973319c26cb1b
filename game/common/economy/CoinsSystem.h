#pragma once
#include <functional>

#include "engine/Behaviour.h"

namespace Quillfen::Game::Common {

// The player's coins, kept in the preference store only ("num_coins"); every
// operation reads and writes the store, so nothing is cached or lost.
class CoinsSystem : public Engine::Behaviour {
public:
    int Coins() const;
    // Adds coins (a reward or a purchase).
    void BuyCoins(int amount);
    // Takes coins when there are enough; false (and nothing taken) otherwise.
    bool SpendCoins(int amount);
    // Called after every change with the new balance (bars listen).
    std::function<void(int)> onCoinsUpdated;
};

}  // namespace Quillfen::Game::Common
