#pragma once
#include <functional>
#include <memory>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ContextSingleton.h"
#include "game/common/data/GameConfiguration.h"

namespace Quillfen::Game::Common {

class LivesSystem;
class CoinsSystem;

// The application manager: survives every scene change and holds the global
// configuration, the chosen level and whether the last win unlocked a level.
class PuzzleMatchManager : public Engine::Behaviour, public Engine::ContextSingleton<PuzzleMatchManager> {
public:
    GameConfiguration gameConfig;
    // Where the configuration comes from when it is not read from the assets
    // (a simulator reads the file once for all its games).
    std::function<GameConfiguration()> configurationSource;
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
    // Handed to the manager it makes (see PuzzleMatchManager::configurationSource).
    std::function<GameConfiguration()> configurationSource;
    void Awake() override;
};

}  // namespace Quillfen::Game::Common
