/*
 * Keeps the player's lives in the preference store and gives them back over time. CheckLives turns
 * the stored due moment into gained lives and a fresh countdown; Update then runs that countdown
 * in one-second steps and rewrites the due moment at each one, so a later catch-up starts from a
 * current value. Changes of the count go through StoreLives. The runningCountdown flag ties the
 * parts together: AddLife and RemoveLife start a countdown only while it is false.
 */
#include "game/common/economy/LivesSystem.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/data/PreferenceKeys.h"
#include "engine/scene/Context.h"
#include "game/common/data/GameConfiguration.h"
#include "game/common/economy/CoinsSystem.h"
#include "game/common/economy/GameAtStake.h"
#include "game/common/economy/PuzzleMatchManager.h"

namespace Quillfen::Game::Common {

using namespace Engine;
namespace Keys = Core::PreferenceKeys;
using std::chrono::duration_cast;

const GameConfiguration& LivesSystem::Config() const {
    // Static, so the returned reference stays valid when there is no manager at all.
    static const GameConfiguration kNone;
    // A manager on the same object comes before the context's instance.
    if (const auto* manager = GetComponent<PuzzleMatchManager>()) return manager->gameConfig;
    if (const auto* manager = PuzzleMatchManager::instance()) return manager->gameConfig;
    return kNone;
}

int LivesSystem::Lives() const { return std::max(0, context().prefs->GetInt(Keys::NumLives)); }
int LivesSystem::MaxLives() const { return Config().maxLives; }

void LivesSystem::StoreLives(int lives) { context().prefs->SetInt(Keys::NumLives, std::max(0, lives)); }

void LivesSystem::Start() { CheckLives(); }

void LivesSystem::OnApplicationPause(bool paused) {
    if (!paused) CheckLives();
}

void LivesSystem::OnApplicationQuit() {
    // Only a game that is still being played, or that waits at its continue
    // offer, is given up by quitting: after a win, or once the lose popup has
    // taken the game's life, quitting costs nothing.
    const GameAtStake* game = context().GetInstance<GameAtStake>();
    if (game && game->InPlayOrContinueOffer()) RemoveLife();
}

void LivesSystem::CheckLives() {
    // Cleared before the early returns, so a countdown from before the pause does not go on beside
    // the result worked out here.
    runningCountdown = false;
    const int lives = Lives();
    const int max = MaxLives();
    if (lives >= max) return;
    PreferenceStore& prefs = *context().prefs;
    if (!prefs.HasKey(Keys::NextLifeTime)) return;
    const auto next = Keys::DecodeNextLifeTime(prefs.GetString(Keys::NextLifeTime));
    if (!next) return;  // not a moment: as if none were stored
    const int perLife = Config().timeToNextLife;
    const auto now = context().clock.Now();
    if (*next > now) {
        // A due moment more than one life's time ahead (the clock was turned
        // back, the time zone or summer time changed) never makes the player
        // wait longer than one life takes.
        const long long ahead = duration_cast<Seconds>(*next - now).count();
        StartCountdown(static_cast<int>(std::min<long long>(ahead, std::max(perLife, 0))));
        return;
    }
    const long long elapsed = duration_cast<Seconds>(now - *next).count();
    // With no time per life configured every life is due at once.
    const long long gained = perLife > 0 ? elapsed / perLife : max;
    const long long n = lives + gained;
    // Capped while still a long long, since a long absence with a short life time could exceed an
    // int.
    const int newLives = static_cast<int>(std::min<long long>(n + 1, max));
    StoreLives(newLives);
    // With no time per life, gained equals max and this test fails, so the modulo never divides by
    // zero.
    if (n + 1 < max) StartCountdown(static_cast<int>(perLife - elapsed % perLife));
    onCountdownFinished.Invoke(newLives);
}

void LivesSystem::Update() {
    if (!runningCountdown) return;
    accTime += context().time.deltaTime;
    if (accTime < 1.0f) return;
    accTime = 0.0f;
    timeSpan -= Seconds(1);
    SetTimeToNextLife(static_cast<int>(timeSpan.count()));
    onCountdownUpdated.Invoke(timeSpan, Lives());
    if (timeSpan.count() <= 0) {
        // The flag must be false before AddLife runs, or AddLife would not start the countdown for
        // the following life. Finished listeners therefore hear the old count first.
        StopCountdown();
        AddLife();
    }
}

void LivesSystem::SetTimeToNextLife(int seconds) {
    context().prefs->SetString(Keys::NextLifeTime, Keys::EncodeNextLifeTime(context().clock.Now() + Seconds(seconds)));
}

void LivesSystem::StartCountdown(int seconds) {
    SetTimeToNextLife(seconds);
    timeSpan = Seconds(seconds);
    runningCountdown = true;
    onCountdownUpdated.Invoke(timeSpan, Lives());
}

void LivesSystem::StopCountdown() {
    runningCountdown = false;
    onCountdownFinished.Invoke(Lives());
}

void LivesSystem::AddLife() {
    const int n = Lives() + 1;
    StoreLives(n);
    // The stored due moment stays behind when the lives are full; CheckLives returns before it
    // would read it.
    if (n >= MaxLives()) {
        StopCountdown();
    } else if (!runningCountdown) {
        StartCountdown(Config().timeToNextLife);
    }
}

void LivesSystem::RemoveLife() {
    const int n = std::max(Lives() - 1, 0);
    StoreLives(n);
    // A running countdown is left alone, so losing a second life does not reset the wait for the
    // first.
    if (n < MaxLives() && !runningCountdown) StartCountdown(Config().timeToNextLife);
}

void LivesSystem::RefillLives() {
    // Stored first, because StopCountdown reads the count back for its listeners.
    StoreLives(MaxLives());
    StopCountdown();
}

bool LivesSystem::BuyLivesRefill() {
    auto* manager = PuzzleMatchManager::instance();
    CoinsSystem* coins = manager ? manager->coinsSystem : GetComponent<CoinsSystem>();
    const int cost = Config().livesRefillCost;
    if (!coins || coins->Coins() < cost) return false;
    StoreLives(MaxLives());
    coins->SpendCoins(cost);
    StopCountdown();
    return true;
}

LivesSystem::Subscription LivesSystem::Subscribe(std::function<void(Seconds, int)> update,
                                                 std::function<void(int)> finish) {
    // Added before the call below, so a new listener gets the current state at once.
    Subscription s{onCountdownUpdated.AddListener(std::move(update)),
                   onCountdownFinished.AddListener(std::move(finish))};
    const int lives = Lives();
    if (lives < MaxLives()) {
        onCountdownUpdated.Invoke(timeSpan, lives);
    } else {
        onCountdownFinished.Invoke(lives);
    }
    return s;
}

void LivesSystem::Unsubscribe(Subscription s) {
    onCountdownUpdated.RemoveListener(s.update);
    onCountdownFinished.RemoveListener(s.finish);
}

std::string FormatTimeToNextLife(LivesSystem::Seconds remaining) {
    // 3725 seconds give "02:05", and a negative rest gives "00:00".
    const long long total = std::max<long long>(remaining.count(), 0);
    return fmt::format("{:02}:{:02}", (total / 60) % 60, total % 60);
}

}  // namespace Quillfen::Game::Common
