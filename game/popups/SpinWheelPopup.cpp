/*
 * Runs one turn of the prize wheel, from price to payout. Start chooses between a free and a paid
 * spin; a press then charges the coins, draws a slot index and fires the animations. When the
 * wheel stops, the SpinWheel component calls back, and the prize is paid and shown in a second
 * popup. The drawn index ties it together: it selects the animation trigger as well as the entry
 * of spinWheelItems, so both lists must keep the same order.
 */
#include "game/popups/SpinWheelPopup.h"

#include "core/scenes/BaseScene.h"
#include "core/sound/SoundManager.h"
#include "engine/i18n/Translate.h"
#include "engine/motion/Animator.h"
#include "engine/scene/Context.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Selectable.h"
#include "game/common/economy/CoinsSystem.h"
#include "game/common/economy/DailyRewards.h"
#include "game/common/economy/PuzzleMatchManager.h"
#include "game/ui/rewards/BuyCoinsBar.h"
#include "game/ui/rewards/CoinFlight.h"
#include "game/ui/rewards/RewardWidgets.h"

namespace Quillfen::Game::Popups {

using namespace Engine;
using namespace Common;

// The order is fixed by the wheel: a draw of 3 fires "Orange", pays spinWheelItems[3] and matches
// SlotAngle(3), 135 degrees.
const std::array<std::string, 8>& SpinWheelPopup::SlotNames() {
    static const std::array<std::string, 8> names{"BlueDark", "Green", "Yellow", "Orange",
                                                  "Pink",     "Red",   "Purple", "BlueLight"};
    return names;
}

// Fills slots up to the shorter of the two lists. The cost given here changes just the label; the
// amount charged is spinCost, set by SetSpinCost.
void SpinWheelPopup::SetInfo(const std::vector<SpinWheelItem>& items, int cost) {
    spinWheelItems = items;
    for (size_t i = 0; i < slots.size() && i < items.size(); ++i)
        if (slots[i]) slots[i]->SetInfo(items[i].type, items[i].amount);
    if (costText) costText->text = std::to_string(cost);
}

void SpinWheelPopup::Start() {
    Popup::Start();
    if (!context().prefs) return;
    if (DailyRewards::SpinIsFree(*context().prefs, LocalNow())) {
        SetFreeSpin();
    } else {
        SetSpinCost();
    }
}

void SpinWheelPopup::SetFreeSpin() {
    isFreeSpin = true;
    if (coinImage) coinImage->gameObject()->SetActive(false);
    if (costText) costText->gameObject()->SetActive(false);
    if (freeText) freeText->gameObject()->SetActive(true);
    // The paid price is worked out from this count, so a free spin starts it again from 0. This
    // happens on opening, before the button is pressed.
    if (context().prefs) context().prefs->SetInt(numSpinsKey, 0);
    context().changed = true;
}

void SpinWheelPopup::SetSpinCost() {
    isFreeSpin = false;
    const auto* manager = PuzzleMatchManager::instance();
    const int spins = context().prefs ? context().prefs->GetInt(numSpinsKey) : 0;
    // Without a manager there is no price table, and the spin costs 0.
    spinCost = manager ? DailyRewards::SpinCost(manager->gameConfig, spins) : 0;
    if (costText) costText->text = std::to_string(spinCost);
    if (freeText) freeText->gameObject()->SetActive(false);
    context().changed = true;
}

void SpinWheelPopup::OnSpinButtonPressed() {
    // A second press while the wheel turns would charge again and draw another slot.
    if (isSpinning || closing()) return;
    Context& ctx = context();
    auto* manager = PuzzleMatchManager::instance();
    if (!isFreeSpin) {
        const int coins = ctx.prefs ? ctx.prefs->GetInt(Core::PreferenceKeys::NumCoins) : 0;
        // Having exactly the price is enough: 50 coins pay for a spin that costs 50.
        if (coins < spinCost) {
            // Copied before closing, so that opening the coins popup does not depend on this one's
            // members.
            Handle<Core::BaseScene> scene = parentScene;
            Close();
            if (scene) scene->OpenPopup<Core::Popup>("Popups/BuyCoinsPopup");
            return;
        }
        if (manager && manager->coinsSystem) manager->coinsSystem->SpendCoins(spinCost);
    }
    isSpinning = true;
    if (spinButton) spinButton->interactable = false;
    // Every slot can be won, each with the same chance.
    selectedItem = ctx.random.Range(0, static_cast<int>(SlotNames().size()));
    const std::string& trigger = SlotNames()[static_cast<size_t>(selectedItem)];
    if (wheelAnimator) wheelAnimator->SetTrigger(trigger);
    for (Animator* slot : slotAnimators)
        if (slot) slot->SetTrigger(trigger);
    // Recorded as the wheel starts, not when the prize is paid.
    if (ctx.prefs) DailyRewards::RecordSpin(*ctx.prefs, LocalNow());
    Core::SoundManager::Play("Button");
}

void SpinWheelPopup::OnCloseButtonPressed() {
    // The wheel pays what it has started to draw: no closing while it turns.
    if (isSpinning) return;
    Close();
}

// The closing check keeps a repeated animation event from paying twice. The prize is paid before
// the scene is checked, so a missing scene loses the prize popup but not the prize.
void SpinWheelPopup::OnSpinWheelAnimationFinished() {
    if (closing()) return;
    Handle<Core::BaseScene> scene = parentScene;
    Close();
    AwardPrize();
    if (!scene || selectedItem < 0 || static_cast<size_t>(selectedItem) >= spinWheelItems.size()) return;
    // Taken by value, because the callback must not rely on the list of a popup that is closing.
    const SpinWheelItem item = spinWheelItems[static_cast<size_t>(selectedItem)];
    scene->OpenPopup<SpinWheelPrizePopup>("Popups/SpinWheelPrizePopup", [item](SpinWheelPrizePopup* prize) {
        if (prize) prize->SetInfo(item);
    });
}

void SpinWheelPopup::AwardPrize() {
    // An index with no item pays nothing: with six items set, a draw of 7 ends here.
    if (selectedItem < 0 || static_cast<size_t>(selectedItem) >= spinWheelItems.size()) return;
    const SpinWheelItem& item = spinWheelItems[static_cast<size_t>(selectedItem)];
    DailyRewards::PayPrize(item.type, item.amount);
    Core::SoundManager::Play("CoinsPopButton");
}

void SpinWheelPopup::IncreaseBoosters(int type, int amount) { DailyRewards::IncreaseBoosters(type, amount); }

// The amount picks singular or plural, so 1 gives "Bomb" and 3 gives "Bombs"; lives ignore it.
// Types without a case of their own are named as coins.
std::string SpinWheelPrizePopup::PrizeName(DailyBonusType type, int amount) {
    switch (type) {
        case DailyBonusType::Lives:
            return Tr("All your lives");
        case DailyBonusType::Lollipop:
            return TrN("Bolt cutter", "Bolt cutters", amount);
        case DailyBonusType::Bomb:
            return TrN("Bomb", "Bombs", amount);
        case DailyBonusType::Switch:
            return TrN("Switch", "Switches", amount);
        case DailyBonusType::ColorBomb:
            return TrN("Color bomb", "Color bombs", amount);
        default:
            return TrN("Coin", "Coins", amount);
    }
}

void SpinWheelPrizePopup::SetInfo(const SpinWheelItem& won) {
    item = won;
    // The type's numeric value is the index into sprites, so that list must follow the enum's
    // order. A value past its end leaves the picture unchanged.
    const auto i = static_cast<size_t>(won.type);
    if (image && i < sprites.size()) image->sprite = sprites[i];
    if (text) text->text = std::to_string(won.amount);
    if (nameText) nameText->text = PrizeName(won.type, won.amount);
    context().changed = true;
}

// AwardPrize has already made the payment before this popup opens. The flight is launched before
// closing, as it starts from this popup's image, and the closing check stops a second press from
// launching another.
void SpinWheelPrizePopup::OnButtonPressed() {
    if (closing()) return;
    if (DailyRewards::PaysCoins(item.type) && image)
        UI::CoinFlight::Launch(image->GetComponent<RectTransform>(), UI::BuyCoinsBar::Target(), item.amount);
    Close();
}

}  // namespace Quillfen::Game::Popups
