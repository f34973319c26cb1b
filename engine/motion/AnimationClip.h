#pragma once
#include <string>
#include <vector>

#include "engine/motion/Tween.h"
#include "engine/scene/Math.h"

namespace Quillfen::Engine {

// A key of a curve; `ease` shapes the segment that arrives at this key.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    Ease ease = Ease::InOutQuad;
};

// Piecewise curve through keys sorted by time; held flat before the first
// and after the last key.
struct AnimationCurve {
    std::vector<Keyframe> keys;
    bool empty() const { return keys.empty(); }
    float Evaluate(float t, float fallback) const;
};

// What an animator adds to its object's rest pose: scale and alpha multiply,
// rotation and offset add.
struct AnimationPose {
    Vec2 scale{1.0f, 1.0f};
    float rotation = 0.0f;  // degrees
    Vec2 offset{};          // local units
    float alpha = 1.0f;
    float glow = 0.0f;
    bool operator==(const AnimationPose&) const = default;
    static AnimationPose Lerp(const AnimationPose& a, const AnimationPose& b, float t);
};

// A short procedural animation. Empty curves leave their channel at rest.
struct AnimationClip {
    std::string name;
    float duration = 0.25f;
    bool loop = false;
    // A looping clip stops after this many rounds and rests in its last pose,
    // still in its state, until the next trigger (0: loops until told otherwise).
    // An idle animation that never ends would redraw a still screen for ever.
    int loops = 0;
    // An idle animation (a hint breathing): while it is all that moves, a
    // window may run its frames at its idle rate.
    bool idle = false;
    // Keep the last pose when the clip ends (a piece held pressed, a popup that
    // closed); otherwise the animator returns to rest and to the idle state.
    bool holdLastFrame = false;
    // The clip starts from whatever pose the previous one left and reaches its
    // own curves over this time.
    float blendIn = 0.0f;
    Ease blendEase = Ease::OutQuad;
    // With reduced motion the clip only fades: its scale, rotation and offset stay at rest
    // (popups that grow or slide in).
    bool fadeOnlyWhenReducedMotion = false;

    AnimationCurve scale;  // both axes, multiplied by the per-axis curves below
    AnimationCurve scaleX, scaleY;
    AnimationCurve rotation;
    AnimationCurve offsetX, offsetY;
    AnimationCurve alpha;
    AnimationCurve glow;

    AnimationPose Sample(float t) const;
};

}  // namespace Quillfen::Engine
