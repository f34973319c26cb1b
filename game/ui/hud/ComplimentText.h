#pragma once
#include <string>

#include "engine/scene/Object.h"
#include "game/common/data/ComplimentType.h"

namespace Quillfen::Engine {
class Image;
class Text;
}  // namespace Quillfen::Engine

namespace Quillfen::Game::UI {

// Praise after a run of cascades: a word that pops in over the board, holds a
// moment and fades. Pooled; it goes back to its pool when it has faded.
class ComplimentText : public Engine::Component {
public:
    static constexpr float kLifetime = 1.3f;  // seconds on screen, pop to fade
    Engine::Image* complimentImage = nullptr;
    std::string goodSprite = "Compliment_Good";
    std::string superSprite = "Compliment_Super";
    std::string yummySprite = "Compliment_Yummy";
    // The word over the burst ("Good!", "Super!", "Yummy!").
    Engine::Text* word = nullptr;

    void SetComplimentType(Common::ComplimentType type);
};

}  // namespace Quillfen::Game::UI
