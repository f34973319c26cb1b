#pragma once
#include <vector>

#include "core/scenes/Popup.h"
#include "game/common/data/Enums.h"

namespace Quillfen::Game::UI {
class DailyBonusWidget;
}

namespace Quillfen::Game::Popups {

// The seven days of the streak, today's prize and the button that collects it.
class DailyBonusPopup : public Core::Popup {
public:
    std::vector<UI::DailyBonusWidget*> items;
    Common::DailyBonusType currentType = Common::DailyBonusType::Coins1;
    int currentAmount = 0;
    int day = 0;

    const char* PopupName() const override { return "DailyBonusPopup"; }
    void SetInfo(int day);
    // Collect: pays today's prize, then closes.
    void OnButtonPressed();
    void OnCloseButtonPressed() { Close(); }
    static void IncreaseBoosters(int type, int amount);
    bool collected = false;
};

}  // namespace Quillfen::Game::Popups
