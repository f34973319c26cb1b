/*
 * Lists the coin offers and keeps the displayed balance current. Start subscribes to the coins
 * system and builds one row per offer; from then on the balance text changes only through
 * OnCoinsChanged, so the purchase method just forwards the amount.
 */
#include "game/popups/BuyCoinsPopup.h"

#include "core/sound/SoundManager.h"
#include "engine/scene/Context.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/economy/CoinsSystem.h"
#include "game/common/economy/PuzzleMatchManager.h"
#include "game/popups/IapRow.h"
#include "game/ui/rewards/UiSparkles.h"

namespace Quillfen::Game::Popups {

using namespace Engine;
using namespace Common;

void BuyCoinsPopup::Start() {
    Popup::Start();
    auto* manager = PuzzleMatchManager::instance();
    if (!manager || !manager->coinsSystem) return;
    if (numCoinsText) numCoinsText->text = FormatCoins(manager->coinsSystem->Coins());
    subscription_ = manager->coinsSystem->Subscribe([this](int n) { OnCoinsChanged(n); });
    int i = 0;
    for (const IapItem& item : manager->gameConfig.iapItems) {
        GameObject* row = context().templates.Instantiate(iapRowTemplate, iapItemsParent);
        if (!row) break;
        // The offset is taken from the template's own position: at a spacing of 190, the third row
        // (i = 2) sits 380 units lower.
        if (auto* rt = row->GetComponent<RectTransform>())
            rt->SetAnchoredPosition(rt->anchoredPosition() - Vec2{0, rowSpacing * static_cast<float>(i)});
        if (auto* r = row->GetComponent<IapRow>()) {
            r->Fill(item);
            r->buyCoinsPopup = this;
        }
        ++i;
    }
    context().changed = true;
}

// The callback captures this, so it must be removed before the popup goes. An id of 0 means Start
// never subscribed.
void BuyCoinsPopup::OnDestroy() {
    auto* manager = PuzzleMatchManager::instance();
    if (subscription_ && manager && manager->coinsSystem) manager->coinsSystem->Unsubscribe(subscription_);
    subscription_ = 0;
}

void BuyCoinsPopup::OnCoinsChanged(int coins) {
    if (numCoinsText) numCoinsText->text = FormatCoins(coins);
    if (coinsParticles) coinsParticles->Play();
    Core::SoundManager::Play("CoinsPopButton");
    context().changed = true;
}

void BuyCoinsPopup::OnBuyButtonPressed(int numCoins) {
    if (auto* manager = PuzzleMatchManager::instance(); manager && manager->coinsSystem)
        manager->coinsSystem->BuyCoins(numCoins);
}

}  // namespace Quillfen::Game::Popups
