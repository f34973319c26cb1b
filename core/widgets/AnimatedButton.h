#pragma once
#include <string>

#include "engine/scene/Task.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/events/Event.h"
#include "engine/ui/events/IPointerClickHandler.h"

namespace Quillfen::Engine {
class Animator;
}

namespace Quillfen::Core {

// The pressable button of every menu and popup. A click with the primary
// button plays "Pressed" and fires onClick 0.1 s later; the button then takes
// no click for 0.5 s, so its listeners run at most once per press.
class AnimatedButton final : public Engine::Selectable, public Engine::IPointerClickHandler {
public:
    static constexpr float kClickDelay = 0.1f;
    static constexpr float kBlockTime = 0.5f;

    Engine::Event<>& onClick() { return m_onClick; }
    Engine::Animator* animator = nullptr;
    bool blockInput = false;
    // The name of the operation its click runs ("OnPlayButtonPressed"), so
    // scenarios and tools can find the button by what it does.
    std::string operation;

    void Start() override;
    void OnPointerClick(Engine::PointerEventData& eventData) override;
    void Press();
    // The label shown on the button (the first text below it), or "".
    std::string Label() const;

private:
    Engine::Task BlockInput();
    Engine::Task DelayedClick();
    Engine::Event<> m_onClick;
};

}  // namespace Quillfen::Core
