#pragma once
#include "engine/motion/AnimatedVisual.h"
#include "engine/scene/Object.h"

namespace Quillfen::Engine {

// Settings for an object and everything under it. Nested groups combine: alphas
// multiply, interactable and blocksRaycasts must hold in every enclosing group.
// A disabled group component has no effect.
// An animator on the same object fades the whole group (popups opening and closing).
class CanvasGroup final : public Component, public AnimatedVisual {
public:
    CanvasGroup() {
        frameHooks_ = false;  // no Update or LateUpdate
        visual_ = this;
    }
    float alpha = 1.0f;          // multiplies the alpha of every graphic below
    bool interactable = true;    // false: buttons, sliders and toggles below ignore the pointer
    bool blocksRaycasts = true;  // false: nothing below is hit by the pointer (clicks pass through)
    float animatedAlpha = 1.0f;  // set by an animator; multiplies alpha

    void SetAnimatedAlpha(float a) override { animatedAlpha = a; }
};

}  // namespace Quillfen::Engine
