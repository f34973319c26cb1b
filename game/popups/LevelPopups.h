#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/scenes/Popup.h"
#include "engine/scene/Math.h"

namespace Quillfen::Engine {
class Text;
class Image;
class Transform;
}  // namespace Quillfen::Engine
namespace Quillfen::Core {
class AnimatedButton;
class SceneTransition;
}  // namespace Quillfen::Core
namespace Quillfen::Game::Common {
class Goal;
struct Level;
}  // namespace Quillfen::Game::Common

namespace Quillfen::Game::Popups {

class LevelPlayHost;

// Lays out a level's goals the same way on the start and goals popups: one
// element per goal that is not a score goal, and the score goal on its own line.
struct GoalsLayout {
    Engine::Transform* goalGroup = nullptr;
    std::string goalTemplate = "UI/GoalUiElement";
    Engine::GameObject* scoreGoalGroup = nullptr;
    Engine::Text* scoreGoalAmountText = nullptr;
    Engine::GameObject* scoreGoalOnlyItem = nullptr;
    Engine::Text* scoreGoalOnlyItemText = nullptr;
    // The panel behind the goal elements; hidden when every goal is a score.
    Engine::GameObject* goalsPanel = nullptr;
    // Returns 0: a score among others, 1: the score only, 2: no score goal.
    int Show(std::vector<std::unique_ptr<Common::Goal>>& goals) const;
};

// On the level map: the level's number, its stars, its goals and "Play".
class StartGamePopup : public Core::Popup {
public:
    Engine::Text* levelText = nullptr;
    std::string enabledStarSprite = "Star";
    Engine::Image* star1Image = nullptr;
    Engine::Image* star2Image = nullptr;
    Engine::Image* star3Image = nullptr;
    GoalsLayout goals;
    Engine::GameObject* playButton = nullptr;
    Engine::Vec2 playButtonPositionScore{};
    Engine::Vec2 playButtonPositionNoScore{};
    int numLevel = 0;

    StartGamePopup();
    ~StartGamePopup() override;
    const char* PopupName() const override { return "StartGamePopup"; }
    void LoadLevelData(int levelNum);
    void OnPlayButtonPressed();
    void OnCloseButtonPressed() { Close(); }

private:
    std::unique_ptr<Common::Level> level_;
};

// The goals at the start of play; closes itself after 2.4 s and starts play.
class LevelGoalsPopup : public Core::Popup {
public:
    static constexpr float kShowTime = 2.4f;
    GoalsLayout goals;
    const char* PopupName() const override { return "LevelGoalsPopup"; }
    void SetGoals(std::vector<std::unique_ptr<Common::Goal>>& list);
    void Start() override;

private:
    Engine::Task CloseLater();
};

// The two end-of-level popups.
class EndGamePopup : public Core::Popup {
public:
    Engine::Text* levelText = nullptr;
    Engine::Text* scoreText = nullptr;
    Engine::Text* coinsText = nullptr;
    Engine::Transform* goalGroup = nullptr;
    Engine::GameObject* scoreOnlyReachedText = nullptr;
    Engine::GameObject* girl = nullptr;
    Engine::GameObject* boy = nullptr;

    void Start() override;
    void SetLevel(int n);
    void SetScore(int s);
    void SetCoins(int c);
    // Copies of the in-game goal elements, with ticks for met goals and crosses for the others.
    void SetGoals(Engine::Transform* group);
    void OnReplayButtonPressed();
    // Back to the level map.
    void OnCloseButtonPressed();
};

class WinPopup : public EndGamePopup {
public:
    Engine::Image* star1 = nullptr;
    Engine::Image* star2 = nullptr;
    Engine::Image* star3 = nullptr;
    Engine::GameObject* starParticles[3] = {nullptr, nullptr, nullptr};
    Engine::GameObject* starWhiteParticles[3] = {nullptr, nullptr, nullptr};
    std::string disabledStarSprite = "Star_Off";
    int stars = 3;

    const char* PopupName() const override { return "WinPopup"; }
    void SetStars(int stars);
    void Start() override;

private:
    Engine::Task RevealStars();
};

class LosePopup : public EndGamePopup {
public:
    const char* PopupName() const override { return "LosePopup"; }
    void Start() override;
    void OnDestroy() override;
};

// The continue offer when the limit has run out with goals unmet.
class NoMovesOrTimePopup : public Core::Popup {
public:
    Engine::Text* numCoinsText = nullptr;
    Engine::GameObject* movesGroup = nullptr;
    Engine::GameObject* timeGroup = nullptr;
    Engine::Text* title1Text = nullptr;
    Engine::Text* title2Text = nullptr;
    Engine::Text* numExtraMovesText = nullptr;
    Engine::Text* costText = nullptr;
    Core::AnimatedButton* button = nullptr;
    Engine::GameObject* coinParticles = nullptr;
    Engine::GameObject* girl = nullptr;
    Engine::GameObject* boy = nullptr;
    LevelPlayHost* gameScene = nullptr;

    const char* PopupName() const override { return "NoMovesOrTimePopup"; }
    void SetGameScene(LevelPlayHost* scene);
    void Start() override;
    void OnPlayButtonPressed();
    void OnExitButtonPressed();
    void OpenCoinsPopup();

private:
    int Cost() const;
};

// "Bonus!" while the remaining moves turn into specials.
class SpecialCandiesAwardPopup : public Core::Popup {
public:
    static constexpr float kShowTime = 1.5f;
    const char* PopupName() const override { return "SpecialCandiesAwardPopup"; }
    void Start() override;

private:
    Engine::Task CloseLater();
};

// "Regenerating level..." while the board reshuffles.
class RegenLevelPopup : public Core::Popup {
public:
    static constexpr float kShowTime = 3.0f;
    static constexpr float kDotTime = 0.4f;
    // Its panel shades the board lightly: the reshuffle is seen through it.
    static constexpr float kPanelShade = 0.3f;
    Engine::Text* text = nullptr;
    const char* PopupName() const override { return "RegenLevelPopup"; }
    void Start() override;

private:
    Engine::Task CycleText();
    Engine::Task CloseLater();
};

// The pause menu of a level.
class InGameSettingsPopup : public Core::Popup {
public:
    Core::AnimatedButton* soundButton = nullptr;
    Core::AnimatedButton* musicButton = nullptr;
    Core::AnimatedButton* hapticsButton = nullptr;
    const char* PopupName() const override { return "InGameSettingsPopup"; }
    void Start() override;
    void UpdateButtons();
    void OnSoundButtonPressed();
    void OnMusicButtonPressed();
    void OnHapticsButtonPressed();
    void OnExitButtonPressed();
};

// "Leave the level?" It costs a life.
class ExitGamePopup : public Core::Popup {
public:
    const char* PopupName() const override { return "ExitGamePopup"; }
    void OnExitButtonPressed();
    void OnResumeButtonPressed() { Close(); }
    void OnCloseButtonPressed() { Close(); }
};

}  // namespace Quillfen::Game::Popups
