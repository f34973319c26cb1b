#pragma once
#include "engine/Behaviour.h"

namespace Quillfen::Engine {
class ParticleSystem;
}

namespace Quillfen::Game::UI {

// The character of the home scene: now and then she jumps for joy, and her
// animation calls PlayParticles at its peak.
class Girl : public Engine::Behaviour {
public:
    Engine::ParticleSystem* particles = nullptr;
    float pause = 4.0f;  // seconds between two dances
    void Start() override;
    void PlayParticles();

private:
    Engine::Task Dance();
};

}  // namespace Quillfen::Game::UI
