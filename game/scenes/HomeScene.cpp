/*
 * Shows the switches as the preferences have them and, shortly after the scene opens, hands out a
 * daily bonus when one is due. Start sets the switch pictures, then begins a delayed task that
 * asks DailyRewards what is due and may open the bonus popup. The switch handlers toggle through
 * SoundManager and flip their own picture, while the settings popup calls back into UpdateButtons
 * once saved. The preference store links these paths, and those that read it here do nothing
 * without it.
 */
#include "game/scenes/HomeScene.h"

#include "core/data/PreferenceKeys.h"
#include "core/scenes/Transition.h"
#include "core/sound/SoundManager.h"
#include "core/widgets/SmallComponents.h"
#include "engine/scene/Context.h"
#include "game/common/economy/DailyRewards.h"
#include "game/popups/DailyBonusPopup.h"
#include "game/popups/SettingsPopup.h"
#include "game/ui/map/Girl.h"

namespace Quillfen::Game::Scenes {

using namespace Engine;
using namespace Common;
namespace Keys = Core::PreferenceKeys;

void HomeScene::Start() {
    UpdateButtons();
    CheckDailyBonus();
}

// Runs at the start and again after the settings are saved, so the pictures follow values changed
// outside this scene's own buttons.
void HomeScene::UpdateButtons() {
    const PreferenceStore* prefs = context().prefs.get();
    if (!prefs) return;
    if (soundButton) soundButton->SetEnabled(prefs->GetInt(Keys::SoundEnabled) == 1);
    if (musicButton) musicButton->SetEnabled(prefs->GetInt(Keys::MusicEnabled) == 1);
    if (hapticsButton) {
        // A haptics preference that was never stored counts as on; a stored one must be 1.
        hapticsButton->SetEnabled(!prefs->HasKey(Keys::HapticsEnabled) || prefs->GetInt(Keys::HapticsEnabled) == 1);
        // The haptics switch stays hidden: the swapper sits on its button's icon.
        Transform* button = hapticsButton->transform()->parent();
        (button ? button->gameObject() : hapticsButton->gameObject())->SetActive(false);
    }
    context().changed = true;
}

void HomeScene::OnSoundButtonPressed() {
    if (auto* sounds = Core::SoundManager::instance()) sounds->ToggleSound();
    if (soundButton) soundButton->SwapSprite();
}

void HomeScene::OnMusicButtonPressed() {
    if (auto* sounds = Core::SoundManager::instance()) sounds->ToggleMusic();
    if (musicButton) musicButton->SwapSprite();
}

void HomeScene::OnHapticsButtonPressed() {
    if (auto* sounds = Core::SoundManager::instance()) sounds->ToggleHaptics();
    if (hapticsButton) hapticsButton->SwapSprite();
}

void HomeScene::OnSettingsButtonPressed() {
    // The save callback may run after this scene is gone, so it holds a handle and tests it before
    // use.
    Handle<HomeScene> self(this);
    OpenPopup<Popups::SettingsPopup>("Popups/SettingsPopup", [self](Popups::SettingsPopup* popup) {
        if (popup)
            popup->onSaved = [self] {
                if (!self) return;
                self->UpdateButtons();
                // The avatar chosen in the settings greets the player at once.
                if (auto* avatar = self->context().FindObjectOfType<UI::Girl>()) avatar->ShowChosenAvatar();
            };
    });
}

void HomeScene::OnPlayButtonPressed() { Core::Transition::LoadLevel("LevelScene", 1.0f, Color(0, 0, 0, 1)); }

void HomeScene::CheckDailyBonus() { StartTask(CheckDailyBonusAsync()); }

Task HomeScene::CheckDailyBonusAsync() {
    co_await Engine::Wait(kDailyBonusDelay);
    // Fetched after the wait, so no pointer to the store is kept across the suspension.
    PreferenceStore* prefs = context().prefs.get();
    if (!prefs) co_return;
    switch (DailyRewards::CheckBonus(*prefs, LocalNow())) {
        case DailyRewards::BonusDue::No:
            co_return;
        case DailyRewards::BonusDue::Restart:
            // A broken streak is reset before the award below takes its day; both due cases then
            // share that award.
            DailyRewards::RestartStreak(*prefs);
            break;
        case DailyRewards::BonusDue::NextDay:
            break;
    }
    AwardDailyBonus();
}

void HomeScene::AwardDailyBonus() {
    PreferenceStore* prefs = context().prefs.get();
    if (!prefs) return;
    // The day is taken before the popup opens, so the callback carries just a number.
    const int day = DailyRewards::TakeBonusDay(*prefs, LocalNow());
    OpenPopup<Popups::DailyBonusPopup>("Popups/DailyBonusPopup", [day](Popups::DailyBonusPopup* popup) {
        if (popup) popup->SetInfo(day);
    });
}

}  // namespace Quillfen::Game::Scenes
