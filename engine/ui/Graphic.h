#pragma once
#include "engine/motion/AnimatedVisual.h"
#include "engine/render/Draw.h"
#include "engine/scene/Object.h"
#include "engine/ui/UiNode.h"

namespace Quillfen::Engine {

class RectTransform;

// Something an interface object draws in its rectangle.
class Graphic : public Component, public AnimatedVisual {
public:
    Graphic() {
        frameHooks_ = false;  // no Update or LateUpdate, nor in Image or Text
        graphic_ = true;
        visual_ = this;
    }
    Color color = Color::White();
    bool raycastTarget = true;  // hit by the pointer (whatever its alpha)
    // A second colour the widgets set over `color` (a button's press tint, a toggle's
    // mark shown or hidden); leave it to them.
    Color crossFadeColor = Color::White();
    // A looping decoration: when only such graphics change, the window keeps
    // to its idle rate and redraws just their rectangles (see DrawItem::idle).
    bool idleMotion = false;

    RectTransform* rectTransform() const;
    // An animator on the same object fades it (unless a canvas group there takes the fade).
    void SetAnimatedAlpha(float a) override { animatedAlpha_ = a; }

    // Adds what it draws, in order, for its object laid out as `node`.
    virtual void AddDrawItems(DrawList& out, const UiNode& node) const = 0;
    // Whether a screen point hits it.
    virtual bool Raycast(const UiNode& node, Vec2 screen) const { return node.Contains(screen); }

protected:
    // color x crossFadeColor, with the canvas groups' alpha.
    Color DrawColor(const UiNode& node) const;
    float animatedAlpha_ = 1.0f;
};

}  // namespace Quillfen::Engine
