#pragma once
#include <cstdint>
#include <string>

#include "engine/Behaviour.h"

namespace Quillfen::Game::UI {

// A burst of small pictures flying out of the centre of its rectangle and
// fading, drawn with the interface (over popups, where the world's particle
// effects would be hidden). Its own generator, seeded from the context's seed,
// leaves the game's draws alone.
class UiBurst : public Engine::Behaviour {
public:
    std::string sprite = "Coin";
    int count = 14;
    float size = 72.0f;       // canvas units
    float distance = 340.0f;  // how far the pictures fly
    float time = 0.7f;        // seconds

    void Play();
    int plays() const { return plays_; }

private:
    int plays_ = 0;
    uint32_t state_ = 0;
    float Next();  // uniform in [0, 1)
};

}  // namespace Quillfen::Game::UI
