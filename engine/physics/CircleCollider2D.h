#pragma once
#include "engine/physics/Collider2D.h"

namespace Quillfen::Engine {

// A circle of `radius` (local units) around `offset`. Under a non-uniform
// scale the circle stays round, sized by the larger axis.
class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

    bool OverlapPoint(Vec2 world) const override;
    Rect bounds() const override;
};

}  // namespace Quillfen::Engine
