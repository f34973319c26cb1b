#pragma once
#include "engine/scene/Object.h"

namespace Quillfen::Core {

// Keeps a 1080 x 1920 layout whole on any screen: its rectangle is centred in
// the parent at that size and scaled down until it fits (never up), so a popup
// or a menu laid out for a 9:16 phone stays inside the window at every shape.
class SafeArea final : public Engine::Component {
public:
    Engine::Vec2 size{1080.0f, 1920.0f};
    // On a screen taller than 9:16, take the whole height (a game's bars go to
    // the screen's edges) instead of staying centred.
    bool extendHeight = false;
    // The same across: the area fills the whole screen, at least 1080 x 1920
    // units, with the reference centred in it.
    bool extendWidth = false;
    void Awake() override { Fit(); }
    void LateUpdate() override { Fit(); }
    // Lays the area out now (after its fields change, before the next frame).
    void Fit();
};

}  // namespace Quillfen::Core
