/*
 * Shows the lives, the countdown to the next one and the price of a full refill. Start subscribes
 * to the lives system, whose two callbacks then keep the hearts and the timer text current until
 * OnDestroy unsubscribes. The refill button is turned off when the lives are full, when the coins
 * fall short or once a refill has been bought.
 */
#include "game/popups/BuyLivesPopup.h"

#include <algorithm>

#include "core/scenes/BaseScene.h"
#include "core/sound/SoundManager.h"
#include "core/widgets/AnimatedButton.h"
#include "engine/i18n/Translate.h"
#include "engine/scene/Context.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/economy/CoinsSystem.h"
#include "game/common/economy/PuzzleMatchManager.h"
#include "game/ui/rewards/UiSparkles.h"

namespace Quillfen::Game::Popups {

using namespace Engine;
using namespace Common;

namespace {
void Play(const char* sound) { Core::SoundManager::Play(sound); }
}  // namespace

void BuyLivesPopup::Start() {
    Popup::Start();
    auto* manager = PuzzleMatchManager::instance();
    if (!manager || !manager->livesSystem || !manager->coinsSystem) return;
    LivesSystem& lives = *manager->livesSystem;
    // Both callbacks capture this, so the subscription must not outlive the popup.
    subscription_ = lives.Subscribe([this](LivesSystem::Seconds s, int n) { OnLivesCountdownUpdated(s, n); },
                                    [this](int n) { OnLivesCountdownFinished(n); });
    subscribed_ = true;
    if (lives.Lives() >= lives.MaxLives()) DisableRefillButton();
    UpdateLifeSprites(lives.Lives());
    const int cost = manager->gameConfig.livesRefillCost;
    if (refillCostText) refillCostText->text = std::to_string(cost);
    // Only a price above the balance blocks the button; exactly enough coins leave it usable.
    if (cost > manager->coinsSystem->Coins()) {
        if (refillCostText) refillCostText->color = Color(0.9f, 0.1f, 0.1f, 1.0f);
        if (refillButton) {
            if (refillButtonImage) refillButtonImage->color = Color(0.5f, 0.5f, 0.5f, 0.5f);
            refillButton->interactable = false;
        }
    }
}

void BuyLivesPopup::OnDestroy() {
    auto* manager = PuzzleMatchManager::instance();
    // The flag covers a Start that returned early, when subscription_ was never filled in.
    if (subscribed_ && manager && manager->livesSystem) manager->livesSystem->Unsubscribe(subscription_);
    subscribed_ = false;
}

void BuyLivesPopup::UpdateLifeSprites(int lives) {
    // With 3 lives the first three images get the heart; with 7 the loop stops after five, or
    // sooner if lifeImages is shorter.
    const int k = std::min(lives, 5);
    for (int i = 0; i < k && i < static_cast<int>(lifeImages.size()); ++i)
        if (lifeImages[static_cast<size_t>(i)]) lifeImages[static_cast<size_t>(i)]->sprite = lifeSprite;
    auto* manager = PuzzleMatchManager::instance();
    if (manager && k == manager->gameConfig.maxLives) DisableRefillButton();
    context().changed = true;
}

void BuyLivesPopup::DisableRefillButton() {
    if (refillButtonImage && !refillButtonDisabledSprite.empty())
        refillButtonImage->sprite = refillButtonDisabledSprite;
    if (refillButton) refillButton->interactable = false;
}

void BuyLivesPopup::OnLivesCountdownUpdated(LivesSystem::Seconds remaining, int lives) {
    if (timeToNextLifeText) timeToNextLifeText->text = FormatTimeToNextLife(remaining);
    UpdateLifeSprites(lives);
}

void BuyLivesPopup::OnLivesCountdownFinished(int lives) {
    if (timeToNextLifeText) timeToNextLifeText->text = Tr("Full");
    UpdateLifeSprites(lives);
}

void BuyLivesPopup::OnRefillButtonPressed() {
    auto* manager = PuzzleMatchManager::instance();
    if (!manager || !manager->livesSystem) return;
    // The shop is the one place that pays for a refill.
    if (manager->livesSystem->BuyLivesRefill()) {
        if (lifeParticles) lifeParticles->Play();
        Play("BuyPopButton");
        // Turned off at once, so that a second press cannot ask for another refill.
        DisableRefillButton();
    } else if (Core::BaseScene* scene = parentScene.Get()) {
        // A refused refill closes whichever popup is on top of the scene's stack.
        scene->CloseCurrentPopup();
        Play("Button");
    }
}

}  // namespace Quillfen::Game::Popups
