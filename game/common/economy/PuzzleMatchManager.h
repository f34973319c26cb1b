#pragma once
#include <memory>

#include "engine/Behaviour.h"
#include "game/common/data/GameConfiguration.h"

namespace Quillfen::Game::Common {

class LivesSystem;
class CoinsSystem;

// The application manager: survives every scene change and holds the global
// configuration, the chosen level and whether the last win unlocked a level.
class PuzzleMatchManager : public Engine::Behaviour {
public:
    static PuzzleMatchManager* instance();

    GameConfiguration gameConfig;
    LivesSystem* livesSystem = nullptr;
    CoinsSystem* coinsSystem = nullptr;
    int lastSelectedLevel = 0;
    bool unlockedNextLevel = false;

    // Loads the configuration (a broken file throws Core::DataError) and writes
    // the first-run preference values.
    void Awake() override;
};

// Placed in scenes: makes sure one application manager exists.
class Loader : public Engine::Behaviour {
public:
    std::string gameManager = "Game/PuzzleMatchManager";  // template path
    void Awake() override;
};

}  // namespace Quillfen::Game::Common
