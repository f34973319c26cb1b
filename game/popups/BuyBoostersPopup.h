#pragma once
#include <string>

#include "core/scenes/Popup.h"
#include "game/common/board/BoosterButton.h"
#include "game/popups/BoosterShop.h"

namespace Quillfen::Engine {
class Text;
class Image;
}  // namespace Quillfen::Engine
namespace Quillfen::Core {
class AnimatedButton;
}
namespace Quillfen::Game::UI {
class UiSparkles;
class BuyBoosterButton;
}  // namespace Quillfen::Game::UI

namespace Quillfen::Game::Popups {

// The booster shop, opened by an in-game booster button: the booster's name,
// picture and description, the pack size and its price; one press buys a pack
// (in the game scene only) and closes the shop.
class BuyBoostersPopup : public Core::Popup, public BoosterShop {
public:
    std::string lollipopSprite = "Booster_Lollipop";
    std::string bombSprite = "Booster_Bomb";
    std::string switchSprite = "Booster_Switch";
    std::string colorBombSprite = "Booster_ColorBomb";
    Engine::Text* boosterNameText = nullptr;
    Engine::Text* boosterDescriptionText = nullptr;
    Engine::Image* boosterImage = nullptr;
    Core::AnimatedButton* button = nullptr;
    Engine::Image* buttonImage = nullptr;  // greyed when the coins do not cover the price
    Engine::Text* boosterAmountText = nullptr;
    Engine::Text* boosterCostText = nullptr;
    Engine::Text* numCoinsText = nullptr;
    UI::UiSparkles* coinParticles = nullptr;
    // The way to the coins shop in a level: the "+" on the coins, and a button of its
    // own while the coins do not cover the price.
    Engine::GameObject* coinsShopButton = nullptr;
    Engine::GameObject* getCoinsButton = nullptr;
    // The in-game button that opened the shop (the game's BuyBoosterButton).
    Common::BoosterButton* buyButton = nullptr;

    struct Texts {
        const char* name;
        const char* description;
    };
    static Texts TextsOf(Common::BoosterType type);

    const char* PopupName() const override { return "BuyBoostersPopup"; }
    // Before the popup's start (the opening callback of the in-game button).
    void SetBooster(UI::BuyBoosterButton* button) override;
    void SetBooster(Common::BoosterButton* button);
    void Start() override;
    void OnBuyButtonPressed();
    // Closes the shop and opens the coins shop; when that closes, this shop opens again
    // for the same booster.
    void OpenCoinsPopup();
    void OnCloseButtonPressed() { Close(); }

private:
    bool InGameScene() const;
    Common::BoosterType type_ = Common::BoosterType::Lollipop;
};

}  // namespace Quillfen::Game::Popups
