#pragma once
#include "engine/scene/Object.h"
#include "game/common/hud/HudViews.h"

namespace Quillfen::Engine {
class Image;
class Text;
}  // namespace Quillfen::Engine

namespace Quillfen::Game::UI {

// One goal of the level: its picture, the amount still to go, and a tick once
// met (a cross on the end popups when it was not).
class GoalUiElement : public Engine::Component, public Common::GoalView {
public:
    Engine::Image* image = nullptr;
    Engine::Text* amountText = nullptr;
    // What to do, over the picture of a colour goal ("Collect"); hidden for the others.
    Engine::Text* verbText = nullptr;
    Engine::Image* tickImage = nullptr;
    Engine::Image* crossImage = nullptr;
    bool isCompleted = false;
    Common::Goal* currentGoal = nullptr;
    int targetAmount = 0;
    int currentAmount = 0;

    void Awake() override;
    virtual void Fill(Common::Goal* goal) override;
    virtual void UpdateGoal(const Common::GameState& state) override;
    void SetCompletedTick(bool completed) override;
    bool IsCompleted() const override { return isCompleted; }
    Common::Goal* CurrentGoal() const override { return currentGoal; }

    // The tint of the chain picture for a link goal.
    static Engine::Color TintOf(int candyColor);
};

}  // namespace Quillfen::Game::UI
