/*
 * Keeps the balance text in step with the coin system and offers the coin picture as a landing
 * point for flying coins. Start fills the text once by hand and then subscribes, so later changes
 * arrive through OnCoinsChanged until OnDestroy ends the subscription.
 */
#include "game/ui/rewards/BuyCoinsBar.h"

#include "core/scenes/BaseScene.h"
#include "core/scenes/Popup.h"
#include "engine/scene/Context.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/economy/CoinsSystem.h"
#include "game/common/economy/PuzzleMatchManager.h"

namespace Quillfen::Game::UI {

using namespace Common;

void BuyCoinsBar::Start() {
    auto* manager = PuzzleMatchManager::instance();
    CoinsSystem* coins = manager ? manager->coinsSystem : nullptr;
    if (!coins) return;
    OnCoinsChanged(coins->Coins());
    // The callback holds a bare this, so it must be unsubscribed before the bar is gone.
    subscription_ = coins->Subscribe([this](int n) { OnCoinsChanged(n); });
}

void BuyCoinsBar::OnDestroy() {
    auto* manager = PuzzleMatchManager::instance();
    // A subscription_ of 0 means Start found no coin system, and there is nothing to undo.
    if (manager && manager->coinsSystem && subscription_) manager->coinsSystem->Unsubscribe(subscription_);
    subscription_ = 0;
}

void BuyCoinsBar::OnCoinsChanged(int coins) {
    if (numCoinsText) numCoinsText->text = FormatCoins(coins);
    context().changed = true;
}

Engine::RectTransform* BuyCoinsBar::Target() {
    auto* bar = Engine::Context::Current().FindObjectOfType<BuyCoinsBar>();
    // A bar that is switched off gives no target, just like a scene without one.
    if (!bar || !bar->isActiveAndEnabled()) return nullptr;
    if (bar->coinImage) return bar->coinImage->GetComponent<Engine::RectTransform>();
    return bar->GetComponent<Engine::RectTransform>();
}

void BuyCoinsBar::OnBuyButtonPressed() {
    if (auto* scene = Core::BaseScene::Current()) scene->OpenPopup<Core::Popup>("Popups/BuyCoinsPopup", {}, true);
}

}  // namespace Quillfen::Game::UI
