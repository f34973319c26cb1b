#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "game/common/data/Enums.h"
#include "game/common/data/goals/Goal.h"

namespace Quillfen::Engine {
class Text;
class Image;
}

namespace Quillfen::Game::Common {

class GameState;
class ScoreCountUp;

// The in-game interface around the board: limit, score, goals and progress.
// The texts are set by the scene's layout; without them the values are only kept.
class GameUi : public Engine::Behaviour {
public:
    Engine::Text* limitTitleText = nullptr;
    Engine::Text* limitText = nullptr;
    Engine::Text* scoreText = nullptr;
    ScoreCountUp* scoreCountUp = nullptr;  // counts the score text up, if set
    Engine::Text* goalsText = nullptr;
    // The star progress bar: a filled image and a star at each threshold.
    Engine::Image* progressFill = nullptr;
    Engine::Image* progressStars[3] = {nullptr, nullptr, nullptr};
    float progressWidth = 0.0f;  // canvas units, for placing the stars

    void SetLimitType(LimitType type);
    void SetLimit(int amount);
    void SetLimit(const std::string& amount);
    void SetScore(int score);
    void SetGoals(std::vector<std::unique_ptr<Goal>>& goals, bool scaleImages);
    // Refreshes the goal counts; a padlock goal becomes complete here once the
    // board reports that no padlock is left.
    void InitializeProgressBar(int score1, int score2, int score3);
    void SetProgressBar(int score);
    void UpdateGoals(const GameState& state);

    // What is shown, for tests and tools.
    std::string limitTitle, limit;
    int score = 0;
    int progressScore = 0;
    int starScores[3] = {0, 0, 0};
    std::vector<std::unique_ptr<Goal>>* goals = nullptr;

private:
    void RefreshGoals(const GameState* state);
    void RefreshProgress();
};

}  // namespace Quillfen::Game::Common
