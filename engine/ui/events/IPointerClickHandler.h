#pragma once
#include "engine/ui/events/PointerEventData.h"

namespace Quillfen::Engine {

// Receives a click: press and release over the same handler, without a drag in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

}  // namespace Quillfen::Engine
