#pragma once
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/events/Event.h"
#include "engine/ui/events/IPointerClickHandler.h"

namespace Quillfen::Engine {

// Fires onClick when clicked with the primary button while interactable.
class Button final : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace Quillfen::Engine
