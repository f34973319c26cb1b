#pragma once
#include <string>
#include <vector>

#include "core/scenes/BaseScene.h"

namespace Quillfen::Engine {
class ScrollRect;
class RectTransform;
}  // namespace Quillfen::Engine
namespace Quillfen::Game::UI {
class LevelAvatar;
class LevelButton;
}  // namespace Quillfen::Game::UI

namespace Quillfen::Game::Scenes {

// The level map: a scrolling path of level buttons, the player's avatar on
// the level to play (walking there after a win that unlocked it), the coins
// and lives bars and the prize wheel's button.
class LevelScene : public Core::BaseScene {
public:
    static constexpr float kWalkDelay = 0.5f;
    static constexpr float kWalkTime = 0.8f;

    Engine::ScrollRect* scrollRect = nullptr;
    Engine::RectTransform* scrollView = nullptr;  // the scrolled content holding the buttons
    std::string avatarTemplate = "UI/LevelAvatar";
    UI::LevelAvatar* avatar = nullptr;

    const char* SceneName() const override { return "LevelScene"; }
    void Start() override;
    // Only the buttons within a screen of the view stay active: a map of many levels
    // costs a frame what the window shows (each button has started first, so the
    // others keep their look for when they come near).
    void LateUpdate() override;
    void OnSpinWheelButtonPressed();
    // The buttons under the content, in child order.
    std::vector<UI::LevelButton*> Buttons() const;
    UI::LevelButton* FindButton(int numLevel) const;
    bool walking() const { return walking_; }

private:
    Engine::Task WalkAvatar(Engine::Vec2 dest);
    void ScrollTo(const Engine::RectTransform* target);
    bool walking_ = false;
    std::vector<UI::LevelButton*> buttons_;  // as Buttons() gave them at the first LateUpdate
    bool culled_ = false;
    float shownTop_ = -1.0f;  // the view's top (content units up from its bottom) the buttons were last shown for
};

}  // namespace Quillfen::Game::Scenes
