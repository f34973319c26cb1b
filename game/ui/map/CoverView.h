#pragma once
#include "engine/scene/Object.h"

namespace Quillfen::Game::UI {

// Scales a world sprite so that it covers all the camera sees (a backdrop).
class CoverView final : public Engine::Component {
public:
    void Start() override { Fit(); }
    void LateUpdate() override { Fit(); }

private:
    void Fit();
};

}  // namespace Quillfen::Game::UI
