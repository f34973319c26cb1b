#pragma once
#include <string>

#include "engine/scene/Behaviour.h"

namespace Quillfen::Engine {
class Image;
}

namespace Quillfen::Game::UI {

// The player's picture on the map, standing over the level to play; it bobs
// up and down once it has arrived.
class LevelAvatar : public Engine::Behaviour {
public:
    // Canvas units of the map per world unit of the avatar's motions.
    static constexpr float kWorldUnit = 150.0f;

    std::string girlAvatarSprite = "Avatar_Girl";
    std::string boyAvatarSprite = "Avatar_Boy";
    Engine::Image* avatarImage = nullptr;
    bool floating = false;
    float runningTime = 0.0f;

    void Start() override;
    void Update() override;
    void StartFloatingAnimation() { floating = true; }
};

}  // namespace Quillfen::Game::UI
