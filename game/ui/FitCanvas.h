#pragma once
#include "engine/Object.h"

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

// The same for the world: the camera on its object shows the whole 10 x 17.8
// world units of the reference, seeing more on the longer side.
class FitCamera final : public Engine::Component {
public:
    float referenceSize = 5.0f;  // half the reference height in world units
    void Awake() override { Fit(); }
    void LateUpdate() override { Fit(); }

private:
    void Fit();
};

// Scales a world sprite so that it covers all the camera sees (a backdrop).
class CoverView final : public Engine::Component {
public:
    void Start() override { Fit(); }
    void LateUpdate() override { Fit(); }

private:
    void Fit();
};

}  // namespace Quillfen::Game::UI
