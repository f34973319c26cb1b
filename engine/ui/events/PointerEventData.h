#pragma once
#include "engine/scene/Math.h"

namespace Quillfen::Engine {

// What the event system tells a handler about the pointer, in screen pixels
// (origin top-left, y down, as Input reports it).
struct PointerEventData {
    int button = 0;         // 0 is the primary (left) button or a touch
    Vec2 position{};        // where the pointer is now
    Vec2 pressPosition{};   // where it went down
    Vec2 delta{};           // movement since the last event
    float scrollDelta = 0;  // wheel notches; positive is the wheel turned away from the player
    bool dragging = false;  // a drag has begun (moved past the threshold)
    // A drag handler may clear this in OnInitializePotentialDrag to receive drags from
    // the first movement on (sliders), instead of after the drag threshold.
    bool useDragThreshold = true;
};

}  // namespace Quillfen::Engine
