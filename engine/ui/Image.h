#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace Quillfen::Engine {

// A sprite stretched over the object's rectangle, or a solid colour when it has no
// sprite (dark panels, bars). A filled image shows only part of its sprite:
//   Horizontal: fillOrigin 0 fills from the left, 1 from the right;
//   Vertical:   fillOrigin 0 fills from the bottom, 1 from the top;
//   Radial360:  fillOrigin 0 starts at the top; fillClockwise picks the direction.
class Image final : public Graphic {
public:
    enum class Type { Simple, Filled };

    std::string sprite;  // asset name ("Star_On" is assets/sprites/Star_On.svg); empty: solid colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;  // clamped to [0, 1] when drawn
    bool fillClockwise = true;
    bool preserveAspect = false;  // fit the sprite inside the rectangle, aligned by the pivot

    // The sprite's own size (its SVG width and height), {0, 0} when unknown.
    Vec2 NativeSize() const;
    // Resizes the rectangle to the sprite's own size, in canvas units.
    void SetNativeSize();

    void AddDrawItems(DrawList& out, const UiNode& node) const override;

private:
    mutable std::string measuredSprite_;
    mutable Vec2 measuredSize_{};
};

}  // namespace Quillfen::Engine
