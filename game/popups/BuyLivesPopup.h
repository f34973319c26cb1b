#pragma once
#include <string>
#include <vector>

#include "core/scenes/Popup.h"
#include "game/common/economy/LivesSystem.h"

namespace Quillfen::Engine {
class Text;
class Image;
}  // namespace Quillfen::Engine
namespace Quillfen::Core {
class AnimatedButton;
}
namespace Quillfen::Game::UI {
class UiSparkles;
}

namespace Quillfen::Game::Popups {

// The lives shop: the lives as hearts, the time to the next one, and a refill
// of every life for the configuration's livesRefillCost.
class BuyLivesPopup : public Core::Popup {
public:
    std::string lifeSprite = "Heart";
    std::vector<Engine::Image*> lifeImages;  // at most 5 are switched
    Engine::Text* refillCostText = nullptr;
    Engine::Text* timeToNextLifeText = nullptr;
    UI::UiSparkles* lifeParticles = nullptr;
    Core::AnimatedButton* refillButton = nullptr;
    Engine::Image* refillButtonImage = nullptr;
    std::string refillButtonDisabledSprite;

    const char* PopupName() const override { return "BuyLivesPopup"; }
    void Start() override;
    void OnDestroy() override;

    void UpdateLifeSprites(int lives);
    void DisableRefillButton();
    void OnLivesCountdownUpdated(Common::LivesSystem::Seconds remaining, int lives);
    void OnLivesCountdownFinished(int lives);
    void OnRefillButtonPressed();
    void OnCloseButtonPressed() { Close(); }

private:
    Common::LivesSystem::Subscription subscription_;
    bool subscribed_ = false;
};

}  // namespace Quillfen::Game::Popups
