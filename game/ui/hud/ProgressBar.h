#pragma once
#include <array>
#include <string>

#include "engine/scene/Object.h"
#include "game/common/hud/HudViews.h"

namespace Quillfen::Engine {
class Image;
class Animator;
}  // namespace Quillfen::Engine

namespace Quillfen::Game::UI {

// A star of the progress bar: unlit until its score is reached, then lit with a pop.
class ProgressStar : public Engine::Component {
public:
    Engine::Image* image = nullptr;
    std::string onSprite = "Star";
    std::string offSprite = "Star_Off";
    Engine::Animator* animator = nullptr;

    void Awake() override;
    void Activate();
};

// The score against the level's three star thresholds, with the player's avatar.
class ProgressBar : public Engine::Component, public Common::ProgressView {
public:
    Engine::Image* progressBarImage = nullptr;  // a filled image
    ProgressStar* star1Image = nullptr;
    ProgressStar* star2Image = nullptr;
    ProgressStar* star3Image = nullptr;
    int star1 = 0, star2 = 0, star3 = 0;
    Engine::GameObject* girlAvatar = nullptr;
    Engine::GameObject* boyAvatar = nullptr;
    Engine::Animator* girlAnimator = nullptr;
    Engine::Animator* boyAnimator = nullptr;
    Engine::Animator* avatarAnimator = nullptr;
    bool star1Achieved = false, star2Achieved = false, star3Achieved = false;

    void Awake() override;
    void Fill(int score1, int score2, int score3) override;
    void UpdateProgressBar(int score) override;
    int GetProgressValue(int value) const;
    // Where the three star marks sit along a bar (x from its left end), from where their
    // thresholds put them: each at least `gap` left of the next, the third at the end,
    // so that close thresholds never pile the marks on top of each other.
    static std::array<float, 3> SpreadMarks(float x1, float x2, float x3, float gap);
};

}  // namespace Quillfen::Game::UI
