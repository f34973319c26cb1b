#pragma once

namespace Quillfen::Game::Common {

class Goal;
class GameState;

// One goal shown with its picture and remaining count (the widget lives with
// the interface's widgets; the interface root only talks to it through this).
class GoalView {
public:
    virtual void Fill(Goal* goal) = 0;
    virtual void UpdateGoal(const GameState& state) = 0;
    virtual void SetCompletedTick(bool completed) = 0;
    virtual bool IsCompleted() const = 0;
    virtual Goal* CurrentGoal() const = 0;

protected:
    ~GoalView() = default;
};

// The star progress bar.
class ProgressView {
public:
    virtual void Fill(int score1, int score2, int score3) = 0;
    virtual void UpdateProgressBar(int score) = 0;

protected:
    ~ProgressView() = default;
};

}  // namespace Quillfen::Game::Common
