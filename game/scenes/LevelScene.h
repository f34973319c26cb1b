#pragma once
#include <string>
#include <vector>

#include "core/scenes/BaseScene.h"
#include "engine/scene/Math.h"
#include "game/ui/map/MapPool.h"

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
    // Where each level's button stands on the content (its anchored position), level n at n - 1.
    std::vector<Engine::Vec2> levelPlaces;
    // The level buttons, built for the levels within a screen of the view only (the
    // layout gives its `make`; the scene binds them), and the episodes' landscapes.
    UI::MapPool levelButtons;
    UI::MapPool episodes;

    const char* SceneName() const override { return "LevelScene"; }
    void Start() override;
    // As the view moves, the levels and episodes within a screen of it get their
    // objects and the others give theirs back: a map of many levels costs what the
    // window shows, to open as to scroll.
    void LateUpdate() override;
    void OnSpinWheelButtonPressed();
    int levels() const { return static_cast<int>(levelPlaces.size()); }
    // The buttons built now (near the view), in the levels' order.
    std::vector<UI::LevelButton*> Buttons() const;
    // Level numLevel's button while it is built, else null.
    UI::LevelButton* FindButton(int numLevel) const;
    bool walking() const { return walking_; }

private:
    Engine::Task WalkAvatar(Engine::Vec2 dest);
    void ScrollTo(const Engine::RectTransform* target);
    // Builds what lies within a screen of the view (at once with `force`, else once the
    // view has moved a quarter of a screen from where it was last shown).
    void ShowNearView(bool force);
    void BindButton(UI::LevelButton* button, int numLevel);
    void UnbindButton(UI::LevelButton* button);
    bool walking_ = false;
    float shownTop_ = -1.0f;       // the view's top (content units up from its bottom) the map was last shown for
    int focusedLevel_ = 0;         // the level whose button had the keys' focus as it went out of range
    float currentShineAngle_ = 0;  // the current level's shine, kept while its button is out of range
};

}  // namespace Quillfen::Game::Scenes
