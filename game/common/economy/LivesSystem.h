#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/ui/events/Event.h"

namespace Quillfen::Game::Common {

struct GameConfiguration;

// The player's lives, kept in the preference store only ("num_lives", and the
// moment the next life is due in "next_life_time"). Lives come back one every
// timeToNextLife seconds: a one-second countdown while the game runs, and a
// catch-up from the stored moment at start and whenever the game resumes (the
// local wall clock is the context's Engine::Clock).
class LivesSystem : public Engine::Behaviour {
public:
    using Seconds = std::chrono::seconds;

    Seconds timeSpan{0};  // still to run until the next life
    bool runningCountdown = false;
    float accTime = 0.0f;  // frame time since the last countdown step
    // (remaining, lives) on every countdown step and when a countdown starts.
    Engine::Event<Seconds, int> onCountdownUpdated;
    // (lives) when a countdown stops, and after a catch-up.
    Engine::Event<int> onCountdownFinished;

    int Lives() const;
    int MaxLives() const;

    // The catch-up after time spent outside the game.
    void CheckLives();
    // One more life, without a cap (the countdown's own life).
    void AddLife();
    // One life less, never below 0; a countdown starts if none runs.
    void RemoveLife();
    // Fills the lives for free (daily bonus and prize wheel prizes).
    void RefillLives();
    // The lives shop: pays livesRefillCost and fills the lives. Nothing happens
    // (false) when the coins do not cover the price.
    bool BuyLivesRefill();

    void StartCountdown(int seconds);
    void StopCountdown();
    // "next_life_time" := now + seconds.
    void SetTimeToNextLife(int seconds);

    struct Subscription {
        uint64_t update = 0;
        uint64_t finish = 0;
    };
    // Adds both listeners, then calls every update listener (lives below the
    // maximum) or every finished listener (lives full).
    Subscription Subscribe(std::function<void(Seconds, int)> update, std::function<void(int)> finish);
    void Unsubscribe(Subscription subscription);

    void Start() override;
    // The countdown step.
    void Update() override;
    // Resume runs the catch-up.
    void OnApplicationPause(bool paused) override;
    // Quitting in the middle of a game (or at its continue offer) costs a life.
    void OnApplicationQuit() override;

private:
    const GameConfiguration& Config() const;
    void StoreLives(int lives);
};

// "{0:D2}:{1:D2}": the minutes part and the seconds part of a remaining time
// (hours are not shown).
std::string FormatTimeToNextLife(LivesSystem::Seconds remaining);

}  // namespace Quillfen::Game::Common
