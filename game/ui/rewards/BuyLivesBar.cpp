/*
 * Mirrors the lives system on the map: count, heart, countdown text and the button's look. Start
 * draws the present state and subscribes to two callbacks, one for a running countdown and one for
 * its end, and both go through ShowLives and the button helpers. OnDestroy drops the subscription,
 * since the callbacks capture this.
 */
#include "game/ui/rewards/BuyLivesBar.h"

#include "core/scenes/BaseScene.h"
#include "core/scenes/Popup.h"
#include "engine/i18n/Translate.h"
#include "engine/scene/Context.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/economy/PuzzleMatchManager.h"

namespace Quillfen::Game::UI {

using namespace Common;

namespace {
LivesSystem* Lives() {
    auto* manager = PuzzleMatchManager::instance();
    // Looked up afresh on each call, so null has to be handled by every caller.
    return manager ? manager->livesSystem : nullptr;
}
}  // namespace

void BuyLivesBar::ShowLives(int lives) {
    if (numLivesText) numLivesText->text = std::to_string(lives);
    if (lifeImage) lifeImage->sprite = lives == 0 ? disabledLifeSprite : enabledLifeSprite;
    context().changed = true;
}

void BuyLivesBar::ShowButton(int lives) {
    // The button counts as enabled below the maximum: with a maximum of 5, 4 lives enable it and 5
    // do not. Without a lives system it keeps its present look.
    if (LivesSystem* system = Lives()) SetButton(lives < system->MaxLives());
}

void BuyLivesBar::SetButton(bool enabled) {
    if (buttonImage) buttonImage->sprite = enabled ? enabledButtonSprite : disabledButtonSprite;
    if (buttonIcon) buttonIcon->sprite = enabled ? enabledIconSprite : disabledIconSprite;
    context().changed = true;
}

void BuyLivesBar::Start() {
    LivesSystem* system = Lives();
    if (!system) return;
    ShowLives(system->Lives());
    ShowButton(system->Lives());
    subscription_ = system->Subscribe([this](LivesSystem::Seconds s, int n) { OnLivesCountdownUpdated(s, n); },
                                      [this](int n) { OnLivesCountdownFinished(n); });
    subscribed_ = true;
}

void BuyLivesBar::OnDestroy() {
    // The flag tells whether Start got as far as subscribing; clearing it below keeps a second
    // call from unsubscribing twice.
    if (LivesSystem* system = Lives(); system && subscribed_) system->Unsubscribe(subscription_);
    subscribed_ = false;
}

void BuyLivesBar::OnLivesCountdownUpdated(LivesSystem::Seconds remaining, int lives) {
    if (timeToNextLifeText) timeToNextLifeText->text = FormatTimeToNextLife(remaining);
    ShowLives(lives);
    ShowButton(lives);
}

void BuyLivesBar::OnLivesCountdownFinished(int lives) {
    if (timeToNextLifeText) timeToNextLifeText->text = Tr("Full");
    ShowLives(lives);
    // The end of the countdown means no life is due, so the button is disabled without asking for
    // the maximum.
    SetButton(false);
}

void BuyLivesBar::OnBuyButtonPressed() {
    LivesSystem* system = Lives();
    // SetButton changes only sprites, so a press can still arrive while the lives are full and is
    // dropped here.
    if (!system || system->Lives() >= system->MaxLives()) return;
    if (auto* scene = Core::BaseScene::Current()) scene->OpenPopup<Core::Popup>("Popups/BuyLivesPopup", {}, true);
}

}  // namespace Quillfen::Game::UI
