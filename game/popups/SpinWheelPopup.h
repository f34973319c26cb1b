#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/scenes/Popup.h"
#include "game/common/data/SpinWheelItem.h"

namespace Quillfen::Engine {
class Animator;
class Image;
class Text;
class Selectable;
}  // namespace Quillfen::Engine
namespace Quillfen::Game::UI {
class SpinWheelWidget;
}

namespace Quillfen::Game::Popups {

// The prize wheel: eight slots, one free spin a day, then spins for coins at
// a price that rises with every spin of the day. One spin per opening.
class SpinWheelPopup : public Core::Popup {
public:
    // The slots' animation triggers, in wheel order.
    static const std::array<std::string, 8>& SlotNames();
    // The wheel's turn that brings slot i under the pointer (degrees, counter-clockwise).
    static float SlotAngle(int slot) { return 45.0f * static_cast<float>(slot); }

    Engine::Animator* wheelAnimator = nullptr;
    Engine::Image* coinImage = nullptr;
    Engine::Text* costText = nullptr;
    Engine::Text* freeText = nullptr;          // "Free" on the button while the spin costs nothing
    Engine::Selectable* spinButton = nullptr;  // greyed while the wheel turns
    // blueDark, green, yellow, orange, pink, red, purple, blueLight.
    std::array<UI::SpinWheelWidget*, 8> slots{};
    // The slots turn back as the wheel turns, so their prizes stay upright.
    std::array<Engine::Animator*, 8> slotAnimators{};
    std::string dateLastSpinKey = "date_last_spin";
    std::string numSpinsKey = "num_spins";

    std::vector<Common::SpinWheelItem> spinWheelItems;
    bool isSpinning = false;
    int selectedItem = 0;
    bool isFreeSpin = false;
    int spinCost = 0;

    const char* PopupName() const override { return "SpinWheelPopup"; }
    void SetInfo(const std::vector<Common::SpinWheelItem>& items, int cost);
    void Start() override;
    void SetFreeSpin();
    void SetSpinCost();
    void OnSpinButtonPressed();
    void OnCloseButtonPressed();
    void OnSpinWheelAnimationFinished();
    void AwardPrize();
    static void IncreaseBoosters(int type, int amount);
};

// Sits on the turning wheel and hands the end of its animation to the popup.
class SpinWheel : public Engine::Component {
public:
    Engine::Handle<SpinWheelPopup> popup;
    void OnSpinWheelAnimationFinished() {
        if (popup) popup->OnSpinWheelAnimationFinished();
    }
};

// The prize the wheel gave: its picture, its amount and its name.
class SpinWheelPrizePopup : public Core::Popup {
public:
    std::vector<std::string> sprites;
    Engine::Image* image = nullptr;
    Engine::Text* text = nullptr;
    Engine::Text* nameText = nullptr;
    Common::SpinWheelItem item;

    // "Coins", "Bomb", "Bombs", "All your lives" ...
    static std::string PrizeName(Common::DailyBonusType type, int amount);

    const char* PopupName() const override { return "SpinWheelPrizePopup"; }
    void SetInfo(const Common::SpinWheelItem& item);
    // Closes; won coins fly to the coins bar.
    void OnButtonPressed();
};

}  // namespace Quillfen::Game::Popups
