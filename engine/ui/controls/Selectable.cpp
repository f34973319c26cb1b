/*
 * The press handlers store a flag, and ApplyTint turns it, together with IsInteractable, into the
 * target graphic's crossFadeColor. LateUpdate repeats this, so a change to a canvas group or to
 * the colours shows without any notification.
 */
#include "engine/ui/controls/Selectable.h"

#include "engine/scene/Context.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Quillfen::Engine {

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    // The walk starts at the object itself, so a group beside this component counts too; a
    // disabled group blocks nothing.
    for (const Transform* t = transform(); t; t = t->parent()) {
        const auto* group = t->GetComponent<CanvasGroup>();
        if (group && group->enabled() && !group->interactable) return false;
    }
    return true;
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != 0 || !IsInteractable()) return;
    pressed_ = true;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData& /*eventData*/) {
    pressed_ = false;
    ApplyTint();
}

// The tint only shows: a context that is never drawn keeps none.
void Selectable::LateUpdate() {
    if (!context().neverDrawn) ApplyTint();
}

void Selectable::OnDisable() { pressed_ = false; }  // the tint follows at the next LateUpdate

void Selectable::ApplyTint() {
    if (transition != Transition::ColorTint) return;
    Graphic* g = targetGraphic ? targetGraphic.Get() : GetComponent<Graphic>();
    if (!g) return;
    const Color tint = !IsInteractable() ? disabledColor : (pressed_ ? pressedColor : normalColor);
    // Writing only on a difference keeps the repeated call from marking the context changed each
    // time.
    if (!(g->crossFadeColor == tint)) {
        g->crossFadeColor = tint;
        context().changed = true;
    }
}

}  // namespace Quillfen::Engine
