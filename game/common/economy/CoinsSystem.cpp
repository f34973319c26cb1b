#include "game/common/economy/CoinsSystem.h"

#include "core/PreferenceKeys.h"
#include "engine/Context.h"

namespace Quillfen::Game::Common {

namespace Keys = Core::PreferenceKeys;

int CoinsSystem::Coins() const { return context().prefs->GetInt(Keys::NumCoins); }

void CoinsSystem::BuyCoins(int amount) {
    if (amount <= 0) return;
    const long long total = static_cast<long long>(Coins()) + amount;
    const int value = total > INT32_MAX ? INT32_MAX : static_cast<int>(total);
    context().prefs->SetInt(Keys::NumCoins, value);
    if (onCoinsUpdated) onCoinsUpdated(value);
}

bool CoinsSystem::SpendCoins(int amount) {
    const int coins = Coins();
    if (amount < 0 || amount > coins) return false;
    context().prefs->SetInt(Keys::NumCoins, coins - amount);
    if (onCoinsUpdated) onCoinsUpdated(coins - amount);
    return true;
}

}  // namespace Quillfen::Game::Common
