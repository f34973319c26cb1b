/*
 * Changes the stored coin balance and formats it for display. Each change is stored before the
 * listeners run, so one that calls Coins() sees the new balance.
 */
#include "game/common/economy/CoinsSystem.h"

#include <algorithm>
#include <cstdint>

#include "core/data/PreferenceKeys.h"
#include "engine/i18n/Translate.h"
#include "engine/scene/Context.h"

namespace Quillfen::Game::Common {

namespace Keys = Core::PreferenceKeys;

// A negative stored value reads as 0.
int CoinsSystem::Coins() const { return std::max(0, context().prefs->GetInt(Keys::NumCoins)); }

void CoinsSystem::BuyCoins(int amount) {
    if (amount < 0) return;
    // Added as long long so that a large sum stops at INT32_MAX instead of overflowing.
    const long long total = static_cast<long long>(Coins()) + amount;
    const int value = static_cast<int>(std::min<long long>(total, INT32_MAX));
    context().prefs->SetInt(Keys::NumCoins, value);
    onCoinsUpdated.Invoke(value);
}

bool CoinsSystem::SpendCoins(int amount) {
    if (amount < 0) return false;
    const int coins = Coins();
    // With 50 coins and a price of 80 this stores 0, and the call returns false.
    const int value = std::max(coins - amount, 0);
    context().prefs->SetInt(Keys::NumCoins, value);
    onCoinsUpdated.Invoke(value);
    return amount <= coins;
}

std::string FormatCoins(int coins) {
    const std::string digits = std::to_string(coins < 0 ? -static_cast<long long>(coins) : coins);
    // TRANSLATORS: put between each group of three digits in amounts of coins (1,200).
    const std::string separator = TrC("thousands separator", ",");
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // In 1200 the separator goes in at i = 1, where three digits remain.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return coins < 0 ? "-" + out : out;
}

}  // namespace Quillfen::Game::Common
