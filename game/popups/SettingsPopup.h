#pragma once
#include <functional>
#include <string>

#include "core/scenes/Popup.h"

namespace Quillfen::Engine {
class Image;
class Slider;
class Text;
class Toggle;
class ToggleGroup;
}  // namespace Quillfen::Engine
namespace Quillfen::Core {
class AnimatedButton;
}

namespace Quillfen::Game::Popups {

// The home scene's settings: avatar, sound and music, the hand cursor,
// reduced motion, high contrast, the language, and the progress reset;
// nothing is kept until the player saves.
class SettingsPopup : public Core::Popup {
public:
    Engine::ToggleGroup* avatarToggleGroup = nullptr;  // its toggles in order: girl, boy
    Engine::Slider* soundSlider = nullptr;
    Engine::Slider* musicSlider = nullptr;
    Engine::Toggle* handCursorToggle = nullptr;
    Engine::Toggle* reducedMotionToggle = nullptr;
    Engine::Toggle* highContrastToggle = nullptr;
    Engine::Text* languageText = nullptr;  // the language button's label
    Core::AnimatedButton* resetProgressButton = nullptr;
    Engine::Image* resetProgressImage = nullptr;
    std::string resetProgressDisabledSprite;
    int currentAvatar = 0;
    int currentSound = 0;
    int currentMusic = 0;
    int currentHandCursor = 0;
    int currentReducedMotion = 0;
    int currentHighContrast = 0;
    // The chosen language's catalogue name; "" follows the system's locale.
    std::string currentLanguage;
    // Runs after a save (the home scene shows the new switches).
    std::function<void()> onSaved;

    const char* PopupName() const override { return "SettingsPopup"; }
    void Start() override;

    void OnCloseButtonPressed();
    void OnSaveButtonPressed();
    void OnResetProgressButtonPressed();
    void ResetProgress();
    void OnHelpButtonPressed();
    void OnInfoButtonPressed();
    void OnGirlAvatarSelected() { currentAvatar = 0; }
    void OnBoyAvatarSelected() { currentAvatar = 1; }
    void OnSoundSliderValueChanged();
    void OnMusicSliderValueChanged();
    void OnHandCursorToggleChanged(bool on) { currentHandCursor = on ? 1 : 0; }
    void OnReducedMotionToggleChanged(bool on) { currentReducedMotion = on ? 1 : 0; }
    void OnHighContrastToggleChanged(bool on) { currentHighContrast = on ? 1 : 0; }
    // The next language of the list (System, English, Deutsch ...), shown on the button.
    void OnLanguageButtonPressed();
    void ShowLanguage();

    // The about alert's text.
    static const char* Credits();
};

}  // namespace Quillfen::Game::Popups
