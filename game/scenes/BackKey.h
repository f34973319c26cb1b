#pragma once
#include "engine/scene/Object.h"

namespace Quillfen::Core {
class Popup;
}

namespace Quillfen::Game::Scenes {

// Esc (or a phone's back key) with no popup open goes back one scene (game to
// map, map to home) or on the home scene asks whether to quit; a level still
// in play asks through its exit popup, whose exit costs a life. Over a popup
// the scene's own back key clicks its close button; the quit question, which
// has none, is answered no. One per context, living across scenes.
class BackKey final : public Engine::Component {
public:
    // The quit question it opened, while it is open.
    Engine::Handle<Core::Popup> quitQuestion;
    void Awake() override;
    void Update() override;

private:
    void GoBack();
    bool pending_ = false;
};

}  // namespace Quillfen::Game::Scenes
