#pragma once
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"

namespace Quillfen::Engine {

// A 2D shape on a scene object for point queries (Physics2D). Shapes follow
// the transform's position, rotation and scale.
class Collider2D : public Component {
public:
    Collider2D() {
        frameHooks_ = false;
        collider2D_ = true;
    }
    Vec2 offset{};  // in the object's local units

    // True when the world point lies inside the shape (edges included).
    virtual bool OverlapPoint(Vec2 world) const = 0;
    // The same, given what the parent makes of it: the point in the parent's space and
    // the parent's world scale (the world point and {1, 1} without a parent). Point
    // queries share them between siblings.
    virtual bool OverlapPoint(Vec2 world, Vec2 /*inParent*/, Vec2 /*parentScale*/) const { return OverlapPoint(world); }
    // World-space axis-aligned box around the shape.
    virtual Rect bounds() const = 0;
};

}  // namespace Quillfen::Engine
