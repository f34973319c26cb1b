#pragma once
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Math.h"

namespace Quillfen::Engine {
class Text;
class Transform;
}  // namespace Quillfen::Engine

namespace Quillfen::Game::Common {

// The points of each explosion, floating up from where it happened and fading.
// Points scored in one frame by neighbouring cells (a match, its layers, the
// blockers beside it) make one float at their middle. The texts are pooled on
// the interface canvas. Driven by the frame's time: no tweens, no random draws.
class ScoreFloats : public Engine::Behaviour {
public:
    static constexpr float kLifetime = 0.9f;  // seconds
    static constexpr float kRise = 150.0f;    // canvas units
    static constexpr int kMostShown = 16;

    // A layer for the floats under a canvas (its root or any full-screen child).
    static ScoreFloats* Create(Engine::Transform* canvasRoot);

    // Points scored at a world point; `colour` is a CandyColor, or -1 for none.
    // `cell` is the board's cell size: points within 1.5 cells of a point of
    // this frame join its float.
    void Add(int points, Engine::Vec2 world, float cell, int colour = -1);

    void LateUpdate() override;

    // What is floating now, for tests and tools.
    struct Shown {
        int points;
        Engine::Vec2 canvasPoint;  // where it started
        float age;
    };
    std::vector<Shown> Showing() const;

private:
    struct Pending {
        int points = 0;
        int colour = -1;
        std::vector<Engine::Vec2> at;
        float cell = 0.0f;
    };
    struct Float {
        Engine::Text* text = nullptr;
        int points = 0;
        Engine::Vec2 start{};
        float age = 0.0f;
        bool live = false;
    };
    void Launch(const Pending& p);
    void Animate(Float& f) const;
    std::vector<Pending> pending_;
    std::vector<Float> floats_;
};

// Shows a score counting up to the value it is given, in a short run, instead
// of jumping; the value itself is exact at once wherever it is kept.
class ScoreCountUp : public Engine::Behaviour {
public:
    static constexpr float kSeconds = 0.45f;  // from the shown value to the new one

    Engine::Text* text = nullptr;
    void CountTo(int value);
    // Shows a value at once (a new level, a restart).
    void Show(int value);
    int shown() const { return shown_; }

    void LateUpdate() override;

private:
    int shown_ = 0, from_ = 0, target_ = 0;
    float elapsed_ = kSeconds;
};

}  // namespace Quillfen::Game::Common
