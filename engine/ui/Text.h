#pragma once
#include <algorithm>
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
    // Best fit: a text that does not fit its rectangle at fontSize (a longer
    // translation, a larger number) is drawn smaller until it fits, down to
    // minFontSize (0: half of fontSize). Off, it keeps its size and overflows.
    bool bestFit = true;
    float minFontSize = 0.0f;  // canvas units
    float MinimumFontSize() const { return minFontSize > 0 ? std::min(minFontSize, fontSize) : fontSize * 0.5f; }
    // Outline drawn around the glyphs; none while outlineWidth is 0.
    Color outlineColor = Color::Black();
    float outlineWidth = 0.0f;  // canvas units

    void AddDrawItems(DrawList& out, const UiNode& node) const override;
};

}  // namespace Quillfen::Engine
