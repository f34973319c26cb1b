#pragma once
#include "engine/ui/events/PointerEventData.h"

namespace Quillfen::Engine {

// Receives the release of a press it received, wherever the pointer is then.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

}  // namespace Quillfen::Engine
