/*
 * Shows the daily prizes and pays the current one once. SetInfo must come before the button press,
 * because it stores the type and amount that OnButtonPressed pays out.
 */
#include "game/popups/DailyBonusPopup.h"

#include "core/sound/SoundManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/common/economy/DailyRewards.h"
#include "game/common/economy/PuzzleMatchManager.h"
#include "game/ui/rewards/BuyCoinsBar.h"
#include "game/ui/rewards/CoinFlight.h"
#include "game/ui/rewards/RewardWidgets.h"

namespace Quillfen::Game::Popups {

using namespace Common;
using Engine::RectTransform;

void DailyBonusPopup::SetInfo(int today) {
    day = today;
    auto* manager = PuzzleMatchManager::instance();
    if (!manager) return;
    const auto& prizes = manager->gameConfig.dailyBonus;
    // Days up to and including today are flagged: for today = 2, items 0, 1 and 2 receive true.
    // The shorter of the two lists ends the loop.
    for (size_t i = 0; i < items.size() && i < prizes.size(); ++i)
        if (items[i]) items[i]->SetInfo(prizes[i].type, prizes[i].amount, static_cast<int>(i) <= today);
    if (today >= 0 && static_cast<size_t>(today) < prizes.size()) {
        currentType = prizes[static_cast<size_t>(today)].type;
        currentAmount = prizes[static_cast<size_t>(today)].amount;
    }
}

void DailyBonusPopup::OnButtonPressed() {
    if (collected || closing()) return;
    // Set before paying, so that a repeated press returns early and cannot pay twice.
    collected = true;
    DailyRewards::PayPrize(currentType, currentAmount);
    // Only coin prizes fly to the coins bar, starting from today's picture.
    if (DailyRewards::PaysCoins(currentType) && day >= 0 && static_cast<size_t>(day) < items.size() &&
        items[static_cast<size_t>(day)] && items[static_cast<size_t>(day)]->itemImage)
        UI::CoinFlight::Launch(items[static_cast<size_t>(day)]->itemImage->GetComponent<RectTransform>(),
                               UI::BuyCoinsBar::Target(), currentAmount);
    Core::SoundManager::Play("CoinsPopButton");
    Close();
}

void DailyBonusPopup::IncreaseBoosters(int type, int amount) { DailyRewards::IncreaseBoosters(type, amount); }

}  // namespace Quillfen::Game::Popups
