#include "engine/motion/AnimationLibrary.h"

#include <initializer_list>

namespace Quillfen::Engine {

namespace {

AnimationCurve Curve(std::initializer_list<Keyframe> keys) { return AnimationCurve{std::vector<Keyframe>(keys)}; }

AnimationClip Clip(const char* name, float duration) {
    AnimationClip c;
    c.name = name;
    c.duration = duration;
    return c;
}

std::shared_ptr<const AnimationLibrary> BuildStandard() {
    constexpr Ease Out = Ease::OutQuad, In = Ease::InQuad, InOut = Ease::InOutQuad, Lin = Ease::Linear;
    auto lib = std::make_shared<AnimationLibrary>();

    // A finger on a piece: squash and stay squashed until released.
    AnimationClip pressed = Clip("Pressed", 0.10f);
    pressed.blendIn = 0.10f;
    pressed.holdLastFrame = true;
    pressed.scale = Curve({{0.0f, 0.9f}});
    lib->Add(pressed);

    // A button pressed: a quick squash that springs back (the button stays usable).
    AnimationClip buttonPress = Clip("ButtonPress", 0.30f);
    buttonPress.blendIn = 0.02f;
    buttonPress.scale = Curve({{0.0f, 1.0f}, {0.07f, 0.86f, Out}, {0.19f, 1.07f, InOut}, {0.30f, 1.0f, InOut}});
    lib->Add(buttonPress);

    // Released: spring back past rest and settle.
    AnimationClip unpressed = Clip("Unpressed", 0.28f);
    unpressed.blendIn = 0.05f;
    unpressed.scale = Curve({{0.0f, 0.9f}, {0.12f, 1.06f, Out}, {0.28f, 1.0f, InOut}});
    lib->Add(unpressed);

    // Picked (the first of two taps that exchange pieces): lifted and lit until let go.
    AnimationClip picked = Clip("Picked", 0.15f);
    picked.blendIn = 0.12f;
    picked.holdLastFrame = true;
    picked.scale = Curve({{0.0f, 1.12f}});
    picked.glow = Curve({{0.0f, 0.35f}});
    lib->Add(picked);

    // Back to rest from wherever the last clip left the piece.
    AnimationClip reset = Clip("Reset", 0.18f);
    reset.blendIn = 0.18f;
    lib->Add(reset);

    // Exploding: a quick pop with a flash, then shrink away and fade.
    AnimationClip kill = Clip("Kill", 0.30f);
    kill.blendIn = 0.04f;
    kill.holdLastFrame = true;
    kill.scale = Curve({{0.0f, 1.0f}, {0.08f, 1.2f, Out}, {0.30f, 0.0f, In}});
    kill.alpha = Curve({{0.0f, 1.0f}, {0.12f, 1.0f}, {0.30f, 0.0f, Lin}});
    kill.glow = Curve({{0.0f, 0.0f}, {0.06f, 0.5f, Out}, {0.18f, 0.0f, InOut}});
    lib->Add(kill);

    // Landing after a fall: squash wide, stretch a little, settle.
    AnimationClip falling = Clip("Falling", 0.32f);
    falling.blendIn = 0.03f;
    falling.scaleX = Curve({{0.0f, 1.0f}, {0.07f, 1.12f, Out}, {0.18f, 0.96f, InOut}, {0.32f, 1.0f, InOut}});
    falling.scaleY = Curve({{0.0f, 1.0f}, {0.07f, 0.86f, Out}, {0.18f, 1.05f, InOut}, {0.32f, 1.0f, InOut}});
    lib->Add(falling);

    // A hint: breathe gently three times, then rest until "Reset".
    AnimationClip suggested = Clip("SuggestedMatch", 1.0f);
    suggested.loop = true;
    suggested.loops = 3;
    suggested.idle = true;
    suggested.blendIn = 0.15f;
    suggested.scale = Curve({{0.0f, 1.0f}, {0.5f, 1.1f, InOut}, {1.0f, 1.0f, InOut}});
    suggested.glow = Curve({{0.0f, 0.0f}, {0.5f, 0.22f, InOut}, {1.0f, 0.0f, InOut}});
    lib->Add(suggested);

    // Appearing: grow from nothing past full size and settle.
    AnimationClip pop = Clip("Pop", 0.40f);
    pop.scale = Curve({{0.0f, 0.0f}, {0.22f, 1.2f, Out}, {0.40f, 1.0f, InOut}});
    lib->Add(pop);

    // Joy: a wiggle that dies down, with a little bounce.
    AnimationClip happy = Clip("Happy", 0.70f);
    happy.blendIn = 0.05f;
    happy.rotation = Curve({{0.0f, 0.0f},
                            {0.10f, 10.0f, Out},
                            {0.24f, -8.0f, InOut},
                            {0.38f, 5.0f, InOut},
                            {0.52f, -2.0f, InOut},
                            {0.70f, 0.0f, InOut}});
    happy.scale = Curve({{0.0f, 1.0f}, {0.12f, 1.1f, Out}, {0.70f, 1.0f, InOut}});
    lib->Add(happy);

    // A goal counted or completed: pop with a glow.
    AnimationClip goal = Clip("GoalAchieved", 0.50f);
    goal.blendIn = 0.03f;
    goal.scale = Curve({{0.0f, 1.0f}, {0.14f, 1.32f, Out}, {0.30f, 0.94f, InOut}, {0.50f, 1.0f, InOut}});
    goal.glow = Curve({{0.0f, 0.0f}, {0.10f, 0.7f, Out}, {0.50f, 0.0f, InOut}});
    lib->Add(goal);

    // Popups.
    AnimationClip open = Clip("Open", 0.32f);
    open.fadeOnlyWhenReducedMotion = true;
    open.scale = Curve({{0.0f, 0.8f}, {0.20f, 1.04f, Out}, {0.32f, 1.0f, InOut}});
    open.alpha = Curve({{0.0f, 0.0f}, {0.16f, 1.0f, Out}});
    lib->Add(open);

    AnimationClip close = Clip("Close", 0.22f);
    close.blendIn = 0.03f;
    close.holdLastFrame = true;
    close.fadeOnlyWhenReducedMotion = true;
    close.scale = Curve({{0.0f, 1.0f}, {0.22f, 0.8f, In}});
    close.alpha = Curve({{0.0f, 1.0f}, {0.22f, 0.0f, Lin}});
    lib->Add(close);

    return lib;
}

}  // namespace

std::shared_ptr<const AnimationLibrary> AnimationLibrary::Standard() {
    static const std::shared_ptr<const AnimationLibrary> standard = BuildStandard();  // immutable
    return standard;
}

}  // namespace Quillfen::Engine
