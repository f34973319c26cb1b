#pragma once
#include <string>

#include "engine/scene/Math.h"
#include "engine/scene/Object.h"

namespace Quillfen::Game::UI {

// A burst of small sparkles over the interface (particles of the world are
// drawn under the canvases): they fly out from the object's centre and fade.
// Uses its own generator, never the game's.
class UiSparkles : public Engine::Component {
public:
    std::string sprite = "Particle_Star";
    Engine::Color color = Engine::Color::Hex(0xffe38a);
    int count = 14;
    float distance = 170.0f;  // canvas units
    float size = 46.0f;
    float lifetime = 0.7f;
    void Play();

private:
    uint32_t state_ = 0x9E3779B9u;
    float Next();
};

}  // namespace Quillfen::Game::UI
