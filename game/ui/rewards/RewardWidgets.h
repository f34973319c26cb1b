#pragma once
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "game/common/data/Enums.h"

namespace Quillfen::Engine {
class Image;
class Text;
}  // namespace Quillfen::Engine

namespace Quillfen::Game::Popups {
class SpinWheelPopup;
}

namespace Quillfen::Game::UI {

// The picture of each prize kind, indexed by DailyBonusType.
const std::vector<std::string>& PrizeSprites();

// One day of the seven-day bonus: its prize, and marked once the day has come.
class DailyBonusWidget : public Engine::Component {
public:
    std::vector<std::string> itemSprites = PrizeSprites();
    Engine::Image* itemImage = nullptr;
    Engine::Image* bgImage = nullptr;
    std::string activeBgSprite;
    std::string inactiveBgSprite;
    Engine::Image* tickImage = nullptr;  // optional
    Engine::Text* amountText = nullptr;

    void SetInfo(Common::DailyBonusType type, int amount, bool active);
    bool active = false;  // as last set (tests)
};

// One slot of the prize wheel.
class SpinWheelWidget : public Engine::Component {
public:
    std::vector<std::string> itemSprites = PrizeSprites();
    Engine::Image* itemImage = nullptr;
    Engine::Text* amountText = nullptr;

    void SetInfo(Common::DailyBonusType type, int amount);
};

}  // namespace Quillfen::Game::UI
