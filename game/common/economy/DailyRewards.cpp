/*
 * Decides when the daily bonus and the free wheel spin are due, and pays out prizes. Dates are
 * stored as local midnight, so the 24 and 48 hour limits fall on calendar days, not on the hour of
 * the last visit. The check functions only read the preferences; TakeBonusDay and RecordSpin write
 * the date that the next check compares with.
 */
#include "game/common/economy/DailyRewards.h"

#include <chrono>
#include <ctime>

#include "engine/scene/Context.h"
#include "engine/services/Preferences.h"
#include "game/common/data/GameConfiguration.h"
#include "game/common/economy/CoinsSystem.h"
#include "game/common/economy/LivesSystem.h"
#include "game/common/economy/PuzzleMatchManager.h"

namespace Quillfen::Game::Common {

namespace Keys = Core::PreferenceKeys;
using namespace std::chrono;

namespace {

// Treats the fields as a plain calendar with no time zone, so every day is 24 hours long in this
// arithmetic, even when the local clock changes for summer time.
sys_seconds ToSeconds(const DateTime& t) {
    const sys_days day{year{t.year} / month{static_cast<unsigned>(t.month)} /
                       std::chrono::day{static_cast<unsigned>(t.day)}};
    return sys_seconds{day} + hours{t.hour} + minutes{t.minute} + seconds{t.second};
}

DateTime FromSeconds(sys_seconds s) {
    // floor rounds towards the earlier day, so the remainder is never negative, even for times
    // before 1970.
    const sys_days day = floor<days>(s);
    const year_month_day ymd{day};
    const hh_mm_ss<seconds> hms{s - day};
    return {static_cast<int>(ymd.year()),
            static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())),
            static_cast<int>(hms.hours().count()),
            static_cast<int>(hms.minutes().count()),
            static_cast<int>(hms.seconds().count())};
}

// Null when there is no current context; callers must test it.
Engine::PreferenceStore* Prefs() {
    Engine::Context* ctx = Engine::Context::CurrentOrNull();
    return ctx ? ctx->prefs.get() : nullptr;
}

}  // namespace

DateTime LocalNow() {
    // Prefers the context's clock, so the dates follow the game's own time; the system clock
    // serves only when there is no context.
    const Engine::Context* ctx = Engine::Context::CurrentOrNull();
    const std::time_t now =
        std::chrono::system_clock::to_time_t(ctx ? ctx->clock.Now() : std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

DateTime Midnight(const DateTime& t) { return {t.year, t.month, t.day, 0, 0, 0}; }

// Goes through a count of seconds so that minutes, days, months and years carry over: 23:59:30
// plus 45 seconds is 00:00:15 on the next day.
DateTime AddSeconds(const DateTime& t, long long s) { return FromSeconds(ToSeconds(t) + seconds{s}); }

double HoursBetween(const DateTime& from, const DateTime& to) {
    return static_cast<double>((ToSeconds(to) - ToSeconds(from)).count()) / 3600.0;
}

namespace DailyRewards {

BonusDue CheckBonus(const Engine::PreferenceStore& prefs, const DateTime& now) {
    // No date means that no bonus has been taken yet, or that RestartStreak has just run; either
    // way one is due.
    if (!prefs.HasKey(Keys::DateLastPlayed)) return BonusDue::NextDay;
    const auto last = Keys::ParseDate(prefs.GetString(Keys::DateLastPlayed));
    // A date that cannot be read counts as long ago: the streak starts again.
    if (!last) return BonusDue::Restart;
    // A bonus taken on Monday at 22:00 is stored as Monday 00:00. Tuesday is then 24 to 48 hours
    // later and continues the streak, and Wednesday restarts it. A clock set back gives negative
    // hours, so no bonus is due.
    const double hours = HoursBetween(*last, now);
    if (hours < 24) return BonusDue::No;
    if (hours < 48) return BonusDue::NextDay;
    return BonusDue::Restart;
}

// With the date gone, CheckBonus answers NextDay.
void RestartStreak(Engine::PreferenceStore& prefs) {
    prefs.DeleteKey(Keys::DateLastPlayed);
    prefs.DeleteKey(Keys::DailyBonusDay);
}

int TakeBonusDay(Engine::PreferenceStore& prefs, const DateTime& now) {
    prefs.SetString(Keys::DateLastPlayed, Keys::FormatDate(Midnight(now)));
    int day = prefs.GetInt(Keys::DailyBonusDay);
    // A stored day outside 0 to 6 starts the week again. The day returned is the one to pay now,
    // while the following one is stored: day 6 is returned and 0 is saved.
    if (day < 0 || day > 6) day = 0;
    prefs.SetInt(Keys::DailyBonusDay, (day + 1) % 7);
    return day;
}

bool SpinIsFree(const Engine::PreferenceStore& prefs, const DateTime& now) {
    if (!prefs.HasKey(Keys::DateLastSpin)) return true;
    const auto last = Keys::ParseDate(prefs.GetString(Keys::DateLastSpin));
    // An unreadable date counts as no spin, so the spin is free.
    return !last || HoursBetween(*last, now) >= 24;
}

int SpinCost(const GameConfiguration& config, int numSpins) {
    // numSpins counts from 1: with a cost of 100 and an increment of 50, spin 1 costs 100 and spin
    // 3 costs 200.
    return config.spinWheelCost + config.spinWheelCostIncrement * (numSpins - 1);
}

void RecordSpin(Engine::PreferenceStore& prefs, const DateTime& now) {
    prefs.SetInt(Keys::NumSpins, prefs.GetInt(Keys::NumSpins) + 1);
    // Storing midnight makes the next free spin due when the following day begins, however late
    // this one was.
    prefs.SetString(Keys::DateLastSpin, Keys::FormatDate(Midnight(now)));
}

void IncreaseBoosters(int type, int amount) {
    Engine::PreferenceStore* prefs = Prefs();
    // Types are 0 to 3, in the order PayPrize passes them; others are ignored.
    if (!prefs || type < 0 || type > 3) return;
    const std::string key = Keys::NumBoosters(type);
    prefs->SetInt(key, prefs->GetInt(key) + amount);
}

void PayPrize(DailyBonusType type, int amount) {
    // Coins and lives need the manager and its system, and without them nothing is paid. Boosters
    // go straight to the preferences and do not depend on it.
    auto* manager = PuzzleMatchManager::instance();
    switch (type) {
        case DailyBonusType::Coins1:
        case DailyBonusType::Coins2:
        case DailyBonusType::Coins3:
        case DailyBonusType::Coins4:
        case DailyBonusType::Coins5:
        case DailyBonusType::Coins6:
            if (manager && manager->coinsSystem) manager->coinsSystem->BuyCoins(amount);
            break;
        case DailyBonusType::Lives:
            // A prize: the lives fill up for free.
            if (manager && manager->livesSystem) manager->livesSystem->RefillLives();
            break;
        case DailyBonusType::Lollipop:
            IncreaseBoosters(0, amount);
            break;
        case DailyBonusType::Bomb:
            IncreaseBoosters(1, amount);
            break;
        case DailyBonusType::Switch:
            IncreaseBoosters(2, amount);
            break;
        case DailyBonusType::ColorBomb:
            IncreaseBoosters(3, amount);
            break;
    }
}

}  // namespace DailyRewards
}  // namespace Quillfen::Game::Common
