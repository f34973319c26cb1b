/*
 * Forwards a click to onClick after checking interactability, which EventSystem does not test.
 */
#include "engine/ui/controls/Button.h"

namespace Quillfen::Engine {

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != 0 || !isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace Quillfen::Engine
