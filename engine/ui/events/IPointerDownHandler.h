#pragma once
#include "engine/ui/events/PointerEventData.h"

namespace Quillfen::Engine {

// Receives the press of the pointer on its object or a child of it.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

}  // namespace Quillfen::Engine
