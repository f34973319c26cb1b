#pragma once

namespace Quillfen::Engine {

// Something whose look an Animator on the same object may fade and make glow:
// sprite renderers, and interface parts that want to follow their animator.
// The animated values multiply the component's own colour; they never
// overwrite it, so game code and animations can both set alpha.
class AnimatedVisual {
public:
    virtual ~AnimatedVisual() = default;
    virtual void SetAnimatedAlpha(float alpha) = 0;  // 1 = as the component says
    virtual void SetAnimatedGlow(float /*glow*/) {}  // 0 = none, 1 = a full additive copy
};

}  // namespace Quillfen::Engine
