#pragma once
#include "engine/ui/events/PointerEventData.h"

namespace Quillfen::Engine {

// Receives drags that start on its object or a child of it. Calls, in order:
// OnInitializePotentialDrag at the press, OnBeginDrag once the pointer has moved
// past the drag threshold, OnDrag at every movement after that, OnEndDrag at the release.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& /*eventData*/) {}
    virtual void OnBeginDrag(PointerEventData& /*eventData*/) {}
    virtual void OnDrag(PointerEventData& eventData) = 0;
    virtual void OnEndDrag(PointerEventData& /*eventData*/) {}
};

}  // namespace Quillfen::Engine
