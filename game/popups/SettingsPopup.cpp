/*
 * Edits the player's settings on a working copy. Start fills the current* fields from the
 * preference store and sets the controls to match, the change handlers touch just those fields,
 * and OnSaveButtonPressed writes them out, so closing without saving drops the edits. The progress
 * reset stands apart: once confirmed, it writes to the store at once, with no save needed. Further
 * popups open on the parent scene, and their callbacks hold handles that are tested before use.
 */
#include "game/popups/SettingsPopup.h"

#include "core/data/PreferenceKeys.h"
#include "core/scenes/BaseScene.h"
#include "core/scenes/MessagePopups.h"
#include "core/scenes/Transition.h"
#include "core/sound/SoundManager.h"
#include "core/widgets/Accessibility.h"
#include "core/widgets/AnimatedButton.h"
#include "engine/i18n/Translate.h"
#include "engine/scene/Context.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/controls/ToggleGroup.h"
#include "game/common/economy/PuzzleMatchManager.h"
#include "game/popups/tutorial/HowToPlayPopup.h"
#include "game/ui/hud/HandCursor.h"

namespace Quillfen::Game::Popups {

using namespace Engine;
namespace Keys = Core::PreferenceKeys;

namespace {
// Every level the game ships: "Levels/1", "Levels/2", ... up to the first gap.
int ShippedLevels(const Context& ctx) {
    // Probes the number after the last one found, so the count is also the highest level reached:
    // with files 1, 2 and 4 the result is 2, and with no "Levels/1" it is 0.
    int n = 0;
    while (ctx.assets.TextExists("Levels/" + std::to_string(n + 1))) ++n;
    return n;
}
}  // namespace

const char* SettingsPopup::Credits() { return Tr("Made by the Quillfen team\n2026\nCode: MIT. Art: CC BY 4.0"); }

// Sets each control without notifying, so filling the popup does not run the change handlers.
// Without a preference store the fields keep their defaults and the controls are left as they are.
void SettingsPopup::Start() {
    Popup::Start();
    PreferenceStore* prefs = context().prefs.get();
    if (!prefs) return;
    currentAvatar = prefs->GetInt(Keys::AvatarSelected);
    if (avatarToggleGroup) {
        // A toggle's position in the group is the avatar number that gets stored, so reordering
        // the toggles would change what saved choices mean.
        const auto toggles = avatarToggleGroup->toggles();
        for (size_t i = 0; i < toggles.size(); ++i)
            toggles[i]->SetIsOnWithoutNotify(static_cast<int>(i) == currentAvatar);
    }
    currentSound = prefs->GetInt(Keys::SoundEnabled);
    currentMusic = prefs->GetInt(Keys::MusicEnabled);
    // Turns any stored value other than 1 into 0, so the later comparisons with 1 have just two
    // cases. Sound and music above are taken as stored.
    currentHandCursor = prefs->GetInt(UI::HandCursor::kPreference) == 1 ? 1 : 0;
    if (soundSlider) soundSlider->SetValueWithoutNotify(static_cast<float>(currentSound));
    if (musicSlider) musicSlider->SetValueWithoutNotify(static_cast<float>(currentMusic));
    if (handCursorToggle) handCursorToggle->SetIsOnWithoutNotify(currentHandCursor == 1);
    currentReducedMotion = prefs->GetInt(Keys::ReducedMotion) == 1 ? 1 : 0;
    currentHighContrast = prefs->GetInt(Keys::HighContrast) == 1 ? 1 : 0;
    if (reducedMotionToggle) reducedMotionToggle->SetIsOnWithoutNotify(currentReducedMotion == 1);
    if (highContrastToggle) highContrastToggle->SetIsOnWithoutNotify(currentHighContrast == 1);
    currentLanguage = prefs->GetString(Keys::Language);
    ShowLanguage();
}

void SettingsPopup::OnSoundSliderValueChanged() {
    // The cast drops the fraction, so 0.9 becomes 0; saving counts exactly 1 as on.
    if (soundSlider) currentSound = static_cast<int>(soundSlider->value());
}

void SettingsPopup::OnMusicSliderValueChanged() {
    if (musicSlider) currentMusic = static_cast<int>(musicSlider->value());
}

// Steps to the entry after the current one and wraps round: with three choices, index 2 leads to
// (2 + 1) % 3 = 0. A code that is not in the list also leads to entry 0. The list must not be
// empty, since an entry is read in either case.
void SettingsPopup::OnLanguageButtonPressed() {
    const auto& choices = Engine::Language::Choices();
    size_t next = 0;
    for (size_t i = 0; i < choices.size(); ++i)
        if (currentLanguage == choices[i].code) next = (i + 1) % choices.size();
    currentLanguage = choices[next].code;
    ShowLanguage();
}

void SettingsPopup::ShowLanguage() {
    if (!languageText) return;
    // "System" is set first and stays unless a choice with a non-empty code matches, so an unknown
    // code also shows as "System".
    languageText->text = Tr("System");
    for (const auto& choice : Engine::Language::Choices())
        if (*choice.code && currentLanguage == choice.code) languageText->text = choice.name;
    context().changed = true;
}

// Writes the working copy, then tells the listener, then closes. The reload comes last and happens
// just when the language in use has changed.
void SettingsPopup::OnSaveButtonPressed() {
    bool languageChanged = false;
    if (PreferenceStore* prefs = context().prefs.get()) {
        // "System" is no stored choice at all.
        if (prefs->GetString(Keys::Language) != currentLanguage) {
            if (currentLanguage.empty())
                prefs->DeleteKey(Keys::Language);
            else
                prefs->SetString(Keys::Language, currentLanguage);
            // Copied before UsePreferred is called, to have the old language to compare with. A
            // new stored choice need not change it: going from "System" to the language the system
            // already gives leaves languageChanged false, and the scene is not reloaded.
            const std::string before = Engine::Language::Current();
            languageChanged = Engine::Language::UsePreferred(currentLanguage) != before;
        }
        prefs->SetInt(Keys::AvatarSelected, currentAvatar);
        prefs->SetInt(UI::HandCursor::kPreference, currentHandCursor);
        // Only a changed setting is written: one given for this run on the command line stays.
        if ((prefs->GetInt(Keys::ReducedMotion) == 1) != (currentReducedMotion == 1))
            Core::Accessibility::SetReducedMotion(currentReducedMotion == 1);
        if ((prefs->GetInt(Keys::HighContrast) == 1) != (currentHighContrast == 1))
            Core::Accessibility::SetHighContrast(currentHighContrast == 1);
    }
    if (auto* sounds = Core::SoundManager::instance()) {
        sounds->SetSoundEnabled(currentSound == 1);
        sounds->SetMusicEnabled(currentMusic == 1);
    }
    // Runs after the preferences and sound switches are set, so the callback can read the new
    // values.
    if (onSaved) onSaved();
    Close();
    // The screen is built again in the new language.
    if (languageChanged)
        if (Core::BaseScene* scene = parentScene.Get())
            Core::Transition::LoadLevel(scene->SceneName(), 0.5f, Engine::Color(0, 0, 0, 1));
}

void SettingsPopup::OnCloseButtonPressed() { Close(); }

void SettingsPopup::OnResetProgressButtonPressed() {
    Core::BaseScene* scene = parentScene.Get();
    if (!scene) return;
    // The confirmation runs its action later, when this popup may be gone; the handle is tested
    // there instead of using a raw pointer.
    Handle<SettingsPopup> self(this);
    scene->OpenPopup<Core::ConfirmPopup>("Popups/ConfirmPopup", [self](Core::ConfirmPopup* confirm) {
        if (!confirm) return;
        confirm->SetTitle(Tr("Reset"));
        confirm->SetText(Tr("Do you want to reset levels progress?"));
        confirm->SetEndAction([self] {
            if (self) self->ResetProgress();
        });
    });
}

// Clears progress both in memory, through the manager's last selected level, and in the store. The
// store part is skipped when there is none, yet the button is still disabled.
void SettingsPopup::ResetProgress() {
    if (auto* manager = Common::PuzzleMatchManager::instance()) manager->lastSelectedLevel = 0;
    if (PreferenceStore* prefs = context().prefs.get()) {
        prefs->SetInt(Keys::NextLevel, 0);
        // Every shipped level's stars go (the scores stay), however many levels there are.
        const int levels = ShippedLevels(context());
        // Levels are numbered from 1, so the last one is included: a count of 3 clears levels 1, 2
        // and 3.
        for (int n = 1; n <= levels; ++n) prefs->DeleteKey(Keys::LevelStars(n));
    }
    if (resetProgressImage) resetProgressImage->sprite = resetProgressDisabledSprite;
    // Greys the button out after a reset, so it cannot be run again from this popup.
    if (resetProgressButton) resetProgressButton->interactable = false;
    context().changed = true;
}

void SettingsPopup::OnHelpButtonPressed() {
    Core::BaseScene* scene = parentScene.Get();
    if (!scene) return;
    // The extra button needs the scene and not this popup, so it holds a handle to the scene and
    // does nothing if that has gone.
    Handle<Core::BaseScene> owner(scene);
    scene->OpenPopup<Core::AlertPopup>(
        "Popups/AlertPopup",
        [owner](Core::AlertPopup* alert) {
            if (!alert) return;
            alert->SetTitle(Tr("Help"));
            alert->SetText(Tr("Do you need help?"));
            // The pages of the game's rules open over the help.
            alert->SetExtraButton(Tr("How to play"), [owner] {
                if (owner) owner->OpenPopup<HowToPlayPopup>("Popups/HowToPlayPopup");
            });
        },
        false);
}

void SettingsPopup::OnInfoButtonPressed() {
    if (Core::BaseScene* scene = parentScene.Get())
        scene->OpenPopup<Core::AlertPopup>(
            "Popups/AlertPopup",
            [](Core::AlertPopup* alert) {
                if (!alert) return;
                alert->SetTitle(Tr("About"));
                alert->SetText(Credits());
            },
            false);
}

}  // namespace Quillfen::Game::Popups
