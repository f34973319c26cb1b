#include "engine/ui/Text.h"

namespace Quillfen::Engine {

void Text::AddDrawItems(DrawList& out, const UiNode& node) const {
    const Color c = DrawColor(node);
    if (text.empty() || c.a <= 0 || node.rect.w <= 0 || node.rect.h <= 0) return;
    DrawItem item = node.MakeItem(node.rect);
    item.kind = DrawItem::Kind::Text;
    item.color = c;
    item.idle = idleMotion;
    item.text = text;
    const float px = node.PixelScaleY();
    item.fontPx = fontSize * px;
    if (bestFit) item.minFontPx = MinimumFontSize() * px;
    item.bold = bold;
    item.align = alignment;
    if (outlineWidth > 0) {
        item.outlinePx = outlineWidth * px;
        // Fades reach the outline through the item's alpha, applied as the text is copied:
        // a fading text keeps its laid-out picture.
        item.outlineColor = outlineColor;
    }
    out.push_back(std::move(item));
}

}  // namespace Quillfen::Engine
