#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace Quillfen::Engine {

// A text laid out in the object's rectangle; the renderer wraps and aligns it.
// Texts are not hit by the pointer unless raycastTarget is set, so labels over the
// board never swallow a tap.
class Text final : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 48.0f;  // canvas units
    TextAlign alignment = TextAlign::MiddleCenter;
    bool bold = true;
    // Outline drawn around the glyphs; none while outlineWidth is 0.
    Color outlineColor = Color::Black();
    float outlineWidth = 0.0f;  // canvas units

    void AddDrawItems(DrawList& out, const UiNode& node) const override;
};

}  // namespace Quillfen::Engine
