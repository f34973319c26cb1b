#pragma once
#include "engine/scene/Object.h"

namespace Quillfen::Game::UI {

// The menus' world: the camera on its object always shows the
// reference's 5.625 x 10 world units whole, seeing more on the longer side.
class FitCamera final : public Engine::Component {
public:
    float referenceSize = 5.0f;  // half the reference height in world units
    void Awake() override { Fit(); }
    void LateUpdate() override { Fit(); }

private:
    void Fit();
};

}  // namespace Quillfen::Game::UI
