#pragma once
#include <string>

#include "engine/scene/Behaviour.h"
#include "game/common/economy/LivesSystem.h"

namespace Quillfen::Engine {
class Text;
class Image;
}  // namespace Quillfen::Engine

namespace Quillfen::Game::UI {

// The lives on the level map: the count on a heart, the time to the next life
// ("Full" when none is due) and a button that opens the lives shop while a
// life is missing.
class BuyLivesBar : public Engine::Behaviour {
public:
    std::string enabledLifeSprite = "Heart";
    std::string disabledLifeSprite = "Heart_Off";
    Engine::Image* lifeImage = nullptr;
    Engine::Text* numLivesText = nullptr;
    Engine::Text* timeToNextLifeText = nullptr;
    Engine::Image* buttonImage = nullptr;
    std::string enabledButtonSprite;
    std::string disabledButtonSprite;
    // The button's sign: a "+" while a life can be bought, a tick while the lives are full
    // (a "+" that does nothing would only puzzle).
    Engine::Image* buttonIcon = nullptr;
    std::string enabledIconSprite = "Icon_Plus";
    std::string disabledIconSprite = "Icon_Tick";

    void Start() override;
    void OnDestroy() override;
    void OnLivesCountdownUpdated(Common::LivesSystem::Seconds remaining, int lives);
    void OnLivesCountdownFinished(int lives);
    // Opens "Popups/BuyLivesPopup" when a life is missing; nothing otherwise.
    void OnBuyButtonPressed();

private:
    void ShowLives(int lives);
    void ShowButton(int lives);
    void SetButton(bool enabled);
    Common::LivesSystem::Subscription subscription_;
    bool subscribed_ = false;
};

}  // namespace Quillfen::Game::UI
