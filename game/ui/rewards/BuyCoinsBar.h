#pragma once
#include <cstdint>

#include "engine/scene/Behaviour.h"

namespace Quillfen::Engine {
class Text;
class Image;
class RectTransform;
}  // namespace Quillfen::Engine

namespace Quillfen::Game::UI {

// The coin balance on the level map, with a button that opens the coins shop.
// Every change of the balance shows at once.
class BuyCoinsBar : public Engine::Behaviour {
public:
    Engine::Text* numCoinsText = nullptr;
    Engine::Image* coinImage = nullptr;  // where collected coins fly to

    // Where coins collected in this scene fly to: the coin of its coins bar; null without one.
    static Engine::RectTransform* Target();

    void Start() override;
    void OnDestroy() override;
    void OnCoinsChanged(int coins);
    // Opens "Popups/BuyCoinsPopup" over the scene the bar lives in.
    void OnBuyButtonPressed();

private:
    uint64_t subscription_ = 0;
};

}  // namespace Quillfen::Game::UI
