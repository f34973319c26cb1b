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
    void OnSpinWheelButtonPressed();
    // The buttons under the content, in child order.
    std::vector<UI::LevelButton*> Buttons() const;
    UI::LevelButton* FindButton(int numLevel) const;
    bool walking() const { return walking_; }

private:
    Engine::Task WalkAvatar(Engine::Vec2 dest);
    void ScrollTo(const Engine::RectTransform* target);
    bool walking_ = false;
};

}  // namespace Quillfen::Game::Scenes
