#pragma once
#include <string>

#include "engine/scene/Behaviour.h"

namespace Quillfen::Engine {
class ParticleSystem;
}

namespace Quillfen::Game::UI {

// The character of the home scene: when the scene opens she jumps
// for joy, and her animation calls PlayParticles at its peak. She is the
// avatar the player chose: the girl, or the boy in her place.
class Girl : public Engine::Behaviour {
public:
    Engine::ParticleSystem* particles = nullptr;
    std::string girlSprite = "Home_Girl";
    std::string boySprite = "Home_Boy";
    // The sprite on this object shows the stored "avatar_selected" (0 girl, else boy).
    void ShowChosenAvatar();
    float pause = 1.2f;  // seconds before her dance (and between two)
    int dances = 1;      // then she rests: a screen left alone costs nothing
    void Start() override;
    void PlayParticles();

private:
    Engine::Task Dance();
};

}  // namespace Quillfen::Game::UI
