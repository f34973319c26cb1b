#pragma once
#include "engine/scene/Object.h"

namespace Quillfen::Game::UI {

// Keeps the whole 1080 x 1920 reference on screen: the canvas scaler matches
// the width on screens narrower than 9:16 and the height on wider ones, so
// the canvas is never narrower than 1080 nor shorter than 1920 units.
class FitCanvas final : public Engine::Component {
public:
    void Awake() override { Fit(); }
    void LateUpdate() override { Fit(); }

private:
    void Fit();
};

}  // namespace Quillfen::Game::UI
