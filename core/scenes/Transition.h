#pragma once
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Math.h"

namespace Quillfen::Core {

// A scene change behind a full-screen colour: fade in over half the duration,
// load the scene, fade out over the other half. The overlay canvas lives
// across the load and goes away at the end.
class Transition final : public Engine::Behaviour {
public:
    // The overlay canvas of the running transition ("TransitionCanvas").
    static Engine::GameObject* canvasObject();

    Engine::GameObject* m_overlay = nullptr;

    static void LoadLevel(const std::string& level, float duration, Engine::Color fadeColor);
    void StartFade(const std::string& level, float duration, Engine::Color fadeColor);
    void Awake() override;

    // A transition is running (its canvas exists).
    static bool Running();

private:
    Engine::Task RunFade(std::string level, float duration, Engine::Color fadeColor);
};

// Editor values of a scene change, as a component a button or popup carries.
class SceneTransition final : public Engine::Component {
public:
    std::string scene = "<Insert scene name>";
    float duration = 1.0f;
    Engine::Color color{0, 0, 0, 1};
    void PerformTransition() const { Transition::LoadLevel(scene, duration, color); }
};

}  // namespace Quillfen::Core
