#pragma once
#include "core/scenes/BaseScene.h"

namespace Quillfen::Core {
class SpriteSwapper;
}

namespace Quillfen::Game::Scenes {

// The first scene: the play button, the sound and music switches, the
// settings, and the daily bonus on the first visit of a calendar day.
class HomeScene : public Core::BaseScene {
public:
    static constexpr float kDailyBonusDelay = 0.5f;

    Core::SpriteSwapper* soundButton = nullptr;
    Core::SpriteSwapper* musicButton = nullptr;
    Core::SpriteSwapper* hapticsButton = nullptr;

    const char* SceneName() const override { return "HomeScene"; }
    void Start() override;
    void UpdateButtons();
    void OnSettingsButtonPressed();
    void OnSoundButtonPressed();
    void OnMusicButtonPressed();
    void OnHapticsButtonPressed();
    void OnPlayButtonPressed();
    void CheckDailyBonus();
    void AwardDailyBonus();

private:
    Engine::Task CheckDailyBonusAsync();
};

}  // namespace Quillfen::Game::Scenes
