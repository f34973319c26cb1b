#pragma once
#include "engine/scene/Object.h"
#include "engine/ui/events/IPointerDownHandler.h"
#include "engine/ui/events/IPointerUpHandler.h"

namespace Quillfen::Engine {

class Graphic;

// Base of the widgets the player presses (buttons, sliders, toggles): the
// interactable switch, and a colour tint of the target graphic while pressed or
// not interactable.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    enum class Transition { None, ColorTint };

    bool interactable = true;
    // The control the keys reach first while it can be reached: a popup's main button,
    // the level to play on the map. Without one the first in reading order is taken.
    bool defaultFocus = false;
    // The graphic tinted by the state; the first graphic on the same object when not set.
    Handle<Graphic> targetGraphic;
    Transition transition = Transition::ColorTint;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Its own switch and that of every canvas group above it.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void LateUpdate() override;
    void OnDisable() override;

protected:
    void ApplyTint();

private:
    bool pressed_ = false;
};

}  // namespace Quillfen::Engine
