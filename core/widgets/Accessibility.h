#pragma once

namespace Quillfen::Engine {
class Context;
}

namespace Quillfen::Core {

// The player's reduced-motion and high-contrast settings, stored as the preferences
// "reduced_motion" and "high_contrast" (1 on, 0 off, absent off). Setting one writes
// the preference and takes effect at once, on the current context; the settings
// popup calls these. Neither changes anything that happens in a game.
class Accessibility {
public:
    // Reads both preferences into the context (at start).
    static void Load(Engine::Context& ctx);

    static bool ReducedMotion();
    static void SetReducedMotion(bool on);
    static bool HighContrast();
    static void SetHighContrast(bool on);

    // For this run only, without touching the preferences (command-line flags).
    static void Apply(Engine::Context& ctx, bool reducedMotion, bool highContrast);
};

}  // namespace Quillfen::Core
