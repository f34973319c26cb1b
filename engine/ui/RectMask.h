#pragma once
#include "engine/scene/Object.h"

namespace Quillfen::Engine {

// Clips what its object's children draw, and where they can be hit, to its rectangle
// (the screen-aligned bounds of it, when rotated). A scroll view's viewport carries one.
class RectMask final : public Component {
public:
    RectMask() { frameHooks_ = false; }  // no Update or LateUpdate
};

}  // namespace Quillfen::Engine
