#pragma once
#include <functional>

#include "engine/Behaviour.h"

namespace Quillfen::Game::Common {

// The player's lives, kept in the preference store only ("num_lives").
class LivesSystem : public Engine::Behaviour {
public:
    int Lives() const;
    // Takes one life (never below 0).
    void RemoveLife();
    // Adds one life (never above the configuration's maxLives).
    void AddLife();
    std::function<void(int)> onLivesUpdated;
};

}  // namespace Quillfen::Game::Common
