#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/ui/events/Event.h"

namespace Quillfen::Game::Common {

// The player's coins, kept in the preference store only ("num_coins"); every
// operation reads the stored balance and writes the new one back before it
// tells the listeners, so nothing is cached and nothing is lost on a crash.
class CoinsSystem : public Engine::Behaviour {
public:
    // Called with the new balance after every change, in the order subscribed.
    Engine::Event<int> onCoinsUpdated;

    int Coins() const;
    // Adds coins (a reward, a prize or a purchase in the coins shop).
    void BuyCoins(int amount);
    // Takes coins, never below 0: a price above the balance empties it. Callers
    // compare the balance with the price first; true when it covered the price.
    bool SpendCoins(int amount);

    // Subscribing does not call the listener. The id is for Unsubscribe.
    uint64_t Subscribe(std::function<void(int)> listener) { return onCoinsUpdated.AddListener(std::move(listener)); }
    void Unsubscribe(uint64_t id) { onCoinsUpdated.RemoveListener(id); }
};

// A balance as the bars and shops show it: digit groups, no decimals ("1,200").
std::string FormatCoins(int coins);

}  // namespace Quillfen::Game::Common
