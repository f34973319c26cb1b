#pragma once
#include <vector>

#include "engine/scene/Math.h"

namespace Quillfen::Engine {

class Context;
class Collider2D;

// Point queries against the enabled 2D colliders on active objects.
// Top-most first: the highest sortingOrder of the SpriteRenderer on the
// collider's object (0 without one), then the object drawn later.
class Physics2D {
public:
    static Collider2D* OverlapPoint(Context& ctx, Vec2 world);
    static std::vector<Collider2D*> OverlapPointAll(Context& ctx, Vec2 world);
};

}  // namespace Quillfen::Engine
