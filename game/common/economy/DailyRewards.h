#pragma once
#include <optional>

#include "core/data/PreferenceKeys.h"
#include "game/common/data/Enums.h"

namespace Quillfen::Engine {
class PreferenceStore;
}

namespace Quillfen::Game::Common {

struct GameConfiguration;
using Core::PreferenceKeys::DateTime;

// The local wall-clock time now, as the context's clock tells it.
DateTime LocalNow();
// The same day at 00:00:00.
DateTime Midnight(const DateTime& time);
DateTime AddSeconds(const DateTime& time, long long seconds);
// Hours from `from` to `to`, fractional (negative when `to` is earlier).
double HoursBetween(const DateTime& from, const DateTime& to);

// The daily bonus and the prize wheel, as the home scene and the wheel use them.
namespace DailyRewards {

enum class BonusDue { No, NextDay, Restart };
// From "date_last_played": no key or a day later gives the bonus; 48 hours or
// more after the last bonus day's midnight starts the streak again.
BonusDue CheckBonus(const Engine::PreferenceStore& prefs, const DateTime& now);
// Clears the streak ("date_last_played", "daily_bonus_day").
void RestartStreak(Engine::PreferenceStore& prefs);
// Stores today's midnight and the next day (mod 7) at once; returns the day to give.
int TakeBonusDay(Engine::PreferenceStore& prefs, const DateTime& now);

// The first spin of a calendar day is free (no "date_last_spin", or 24 hours
// or more after its midnight).
bool SpinIsFree(const Engine::PreferenceStore& prefs, const DateTime& now);
// The price of the next paid spin after `numSpins` spins today, the free one included.
int SpinCost(const GameConfiguration& config, int numSpins);
// Records a spin: "num_spins" + 1 and today's midnight in "date_last_spin".
void RecordSpin(Engine::PreferenceStore& prefs, const DateTime& now);

// Booster stock + amount: type 0 bolt cutter, 1 bomb, 2 switch, 3 colour bomb.
void IncreaseBoosters(int type, int amount);
// Pays a prize: coins, a free refill of the lives, or boosters.
void PayPrize(DailyBonusType type, int amount);
// The six coin prizes (they differ only in their picture).
inline bool PaysCoins(DailyBonusType type) {
    return static_cast<int>(type) >= static_cast<int>(DailyBonusType::Coins1) &&
           static_cast<int>(type) <= static_cast<int>(DailyBonusType::Coins6);
}

}  // namespace DailyRewards
}  // namespace Quillfen::Game::Common
