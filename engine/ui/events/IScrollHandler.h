#pragma once
#include "engine/ui/events/PointerEventData.h"

namespace Quillfen::Engine {

// Receives mouse-wheel turns while the pointer is over its object or a child of it.
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

}  // namespace Quillfen::Engine
