#pragma once

namespace Quillfen::Engine {

// Settings that change how the game is shown, never what happens in it.
//   reducedMotion: no flashes (animation glow), popups fade instead of scaling or
//                  sliding, particle bursts are smaller and shorter.
//   highContrast:  sprites are read from the "hc" variant folder where it has them
//                  (Assets::SetSpriteVariant); the game chooses what else changes.
// Core::Accessibility stores them as preferences and applies them here.
struct AccessibilityOptions {
    bool reducedMotion = false;
    bool highContrast = false;
};

}  // namespace Quillfen::Engine
