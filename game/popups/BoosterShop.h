#pragma once

namespace Quillfen::Game::UI {
class BuyBoosterButton;
}

namespace Quillfen::Game::Popups {

// The booster shop as the booster buttons open it ("Popups/BuyBoostersPopup"):
// told which button it sells for, so it can update that button's stock.
class BoosterShop {
public:
    virtual void SetBooster(UI::BuyBoosterButton* button) = 0;

protected:
    ~BoosterShop() = default;
};

}  // namespace Quillfen::Game::Popups
