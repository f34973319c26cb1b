#pragma once
#include "engine/physics/Collider2D.h"

namespace Quillfen::Engine {

// A rectangle of `size` centred on `offset`, in local units.
class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1.0f, 1.0f};

    bool OverlapPoint(Vec2 world) const override;
    bool OverlapPoint(Vec2 world, Vec2 inParent, Vec2 parentScale) const override;
    Rect bounds() const override;
};

}  // namespace Quillfen::Engine
