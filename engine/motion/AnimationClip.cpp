/*
 * Turns a time within a clip into a pose by evaluating each channel's curve; Lerp mixes two such
 * poses for blending.
 */
#include "engine/motion/AnimationClip.h"

namespace Quillfen::Engine {

float AnimationCurve::Evaluate(float t, float fallback) const {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Keyframe& b = keys[i];
        // At a key's own time the segment leaving it answers. In Kill's alpha, 0.21 lies halfway
        // between the keys at 0.12 and 0.30, so the linear ease gives 0.5.
        if (t < b.time) {
            const Keyframe& a = keys[i - 1];
            const float span = b.time - a.time;
            const float u = span > 0 ? (t - a.time) / span : 1.0f;
            return a.value + (b.value - a.value) * ApplyEase(b.ease, u);
        }
    }
    return keys.back().value;
}

AnimationPose AnimationPose::Lerp(const AnimationPose& a, const AnimationPose& b, float t) {
    AnimationPose p;
    p.scale = Vec2::Lerp(a.scale, b.scale, t);
    p.rotation = a.rotation + (b.rotation - a.rotation) * t;
    p.offset = Vec2::Lerp(a.offset, b.offset, t);
    p.alpha = a.alpha + (b.alpha - a.alpha) * t;
    p.glow = a.glow + (b.glow - a.glow) * t;
    return p;
}

AnimationPose AnimationClip::Sample(float t) const {
    AnimationPose p;
    const float s = scale.Evaluate(t, 1.0f);
    // The fallback is 1 for channels that multiply and 0 for those that add, so an empty curve
    // changes nothing.
    p.scale = {s * scaleX.Evaluate(t, 1.0f), s * scaleY.Evaluate(t, 1.0f)};
    p.rotation = rotation.Evaluate(t, 0.0f);
    p.offset = {offsetX.Evaluate(t, 0.0f), offsetY.Evaluate(t, 0.0f)};
    p.alpha = alpha.Evaluate(t, 1.0f);
    p.glow = glow.Evaluate(t, 0.0f);
    return p;
}

}  // namespace Quillfen::Engine
