/*
 * Gives graphics their rectangle component and final colour.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/RectTransform.h"

namespace Quillfen::Engine {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Color Graphic::DrawColor(const UiNode& node) const {
    // Fades touch alpha alone: node.alpha 0.5 and animatedAlpha_ 0.5 leave a quarter.
    return {color.r * crossFadeColor.r, color.g * crossFadeColor.g, color.b * crossFadeColor.b,
            color.a * crossFadeColor.a * node.alpha * animatedAlpha_};
}

}  // namespace Quillfen::Engine
