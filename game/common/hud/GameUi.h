#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "game/common/data/Enums.h"
#include "game/common/data/goals/Goal.h"
#include "game/common/hud/HudViews.h"

namespace Quillfen::Engine {
class Text;
class Image;
}  // namespace Quillfen::Engine

namespace Quillfen::Game::Common {

class GameState;
class ScoreCountUp;

// The in-game interface around the board: limit, score, goals and the star
// progress bar. The references are set by the scene's layout; without them the
// values are only kept (tools and tests).
class GameUi : public Engine::Behaviour {
public:
    Engine::Transform* goalGroup = nullptr;
    Engine::Text* limitTitleText = nullptr;
    Engine::Text* limitText = nullptr;
    Engine::Text* scoreText = nullptr;
    ScoreCountUp* scoreCountUp = nullptr;  // counts the score text up, if set
    ProgressView* progressBar = nullptr;
    std::string goalTemplate = "UI/GoalUiElement";  // template path of a goal element
    Engine::GameObject* scoreGoalItem = nullptr;
    Engine::Text* scoreGoalItemText = nullptr;
    Engine::GameObject* scoreGoalOnlyItem = nullptr;
    Engine::Text* scoreGoalOnlyItemText = nullptr;

    void SetLimitType(LimitType type);
    void SetLimit(int amount);
    void SetLimit(const std::string& amount);
    void SetScore(int score);
    void SetGoals(std::vector<std::unique_ptr<Goal>>& goals, bool scaleImages);
    void InitializeProgressBar(int score1, int score2, int score3);
    void SetProgressBar(int score);
    // Refreshes the goal elements, then the goals that complete on a refresh
    // (the padlock goal, once the board reports that no padlock is left).
    void UpdateGoals(const GameState& state);
    // The goal elements under goalGroup, in order.
    std::vector<GoalView*> GoalElements() const;

    // What is shown, for tests and tools.
    std::string limitTitle, limit;
    int score = 0;
    int progressScore = 0;
    int starScores[3] = {0, 0, 0};
    LimitType limitType = LimitType::Moves;

private:
    std::vector<std::unique_ptr<Goal>>* goals_ = nullptr;
    // The last seconds of a time limit: the limit warns.
    void StyleLimit();
    Engine::Color limitColour_{};
    bool limitColourKnown_ = false;
};

}  // namespace Quillfen::Game::Common
