#pragma once
#include <functional>

#include "engine/scene/Object.h"
#include "game/common/board/BoosterButton.h"
#include "game/common/data/Enums.h"

namespace Quillfen::Engine {
class Text;
}
namespace Quillfen::Game::Common {
struct Level;
}
namespace Quillfen::Game::Scenes {
class GameScene;
}

namespace Quillfen::Game::UI {

// A booster of the level: its stock on a badge, or a "+" that invites a purchase.
class BuyBoosterButton : public Engine::Component, public Common::BoosterButton {
public:
    Common::BoosterType boosterType = Common::BoosterType::Lollipop;
    Scenes::GameScene* gameScene = nullptr;
    Engine::GameObject* amountGroup = nullptr;
    Engine::GameObject* moreGroup = nullptr;
    Engine::Text* amountText = nullptr;
    // Wired by the scene's layout (the scene and the shop live above the widgets):
    // what a press does with stock, and without.
    std::function<void(BuyBoosterButton*)> enterBoosterMode;
    std::function<void(BuyBoosterButton*)> openShop;
    // The board is running its end-of-level award (presses do nothing then).
    std::function<bool()> currentlyAwarding;

    Common::BoosterType Booster() const override { return boosterType; }
    void UpdateAmount(int amount) override;
    void OnButtonPressed();
};

// The row of the four boosters under the board.
class BoosterBar : public Engine::Component {
public:
    BuyBoosterButton* button1 = nullptr;  // Lollipop
    BuyBoosterButton* button2 = nullptr;  // Bomb
    BuyBoosterButton* button3 = nullptr;  // Switch
    BuyBoosterButton* button4 = nullptr;  // ColorBomb
    void SetData(const Common::Level& level);
};

}  // namespace Quillfen::Game::UI
