#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/ui/events/Event.h"

namespace Quillfen::Engine {
class Animator;
}

namespace Quillfen::Core {

class BaseScene;

// The base of every popup. Opened by its scene over a dark panel; Close fires
// onClose, lets the scene drop the panel and, with an animator, plays "Close"
// and removes the popup 0.5 s later (at once without one).
class Popup : public Engine::Behaviour {
public:
    static constexpr float kDestroyDelay = 0.5f;

    Engine::Handle<BaseScene> parentScene;
    Engine::Event<> onOpen;
    Engine::Event<> onClose;
    Engine::Animator* animator = nullptr;

    // The class name ("WinPopup"), for tools.
    virtual const char* PopupName() const = 0;

    void Awake() override;
    void Start() override;
    void Close();
    bool closing() const { return closing_; }

protected:
    virtual Engine::Task DestroyPopup();

private:
    bool closing_ = false;
};

}  // namespace Quillfen::Core
