/*
 * Shows each booster's stock from the preferences and routes a press by it. SetData shows or hides
 * the buttons for a level and passes the shown ones their stock; a press reads the stock again
 * instead of relying on the badge, then calls one of the two wired callbacks.
 */
#include "game/ui/hud/BoosterBar.h"

#include "core/data/PreferenceKeys.h"
#include "engine/scene/Context.h"
#include "engine/ui/Text.h"
#include "game/common/data/Level.h"

namespace Quillfen::Game::UI {

using namespace Engine;
using namespace Common;
namespace Keys = Core::PreferenceKeys;

void BuyBoosterButton::UpdateAmount(int amount) {
    // A stock of 0 or less invites a purchase.
    const bool stock = amount > 0;
    if (amountGroup) amountGroup->SetActive(stock);
    if (moreGroup) moreGroup->SetActive(!stock);
    if (amountText && stock) amountText->text = std::to_string(amount);
    context().changed = true;
}

void BuyBoosterButton::OnButtonPressed() {
    // No booster during the end-of-level award.
    if (currentlyAwarding && currentlyAwarding()) return;
    // The stock of this booster.
    const int n = context().prefs->GetInt(Keys::NumBoosters(static_cast<int>(boosterType)));
    // A stock of 0 or less opens the shop.
    if (n > 0) {
        if (enterBoosterMode) enterBoosterMode(this);
    } else if (openShop) {
        openShop(this);
    }
}

void BoosterBar::SetData(const Level& level) {
    // The position here is also the BoosterType value and the number in the preference key, so
    // this order must follow the enum.
    BuyBoosterButton* buttons[] = {button1, button2, button3, button4};
    for (int k = 0; k < 4; ++k) {
        BuyBoosterButton* b = buttons[k];
        if (!b) continue;
        const auto it = level.availableBoosters.find(static_cast<BoosterType>(k));
        // A booster absent from the map counts as unavailable, just like one mapped to false.
        if (it != level.availableBoosters.end() && it->second) {
            b->gameObject()->SetActive(true);
            b->UpdateAmount(context().prefs->GetInt(Keys::NumBoosters(k)));
        } else {
            b->gameObject()->SetActive(false);
        }
    }
}

}  // namespace Quillfen::Game::UI
