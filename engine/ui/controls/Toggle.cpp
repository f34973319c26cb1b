/*
 * Keeps one on/off state and shows it through the alpha of the mark graphic. State changes go
 * through Set, which asks the group before it accepts a switch-off; SetGroup and OnDestroy keep
 * the group's member list in step with group_.
 */
#include "engine/ui/controls/Toggle.h"

#include "engine/scene/Context.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/controls/ToggleGroup.h"

namespace Quillfen::Engine {

void Toggle::SetIsOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::Set(bool value, bool notify) {
    if (isOn_ == value) return;
    ToggleGroup* g = group_.Get();
    // Stored before the group is asked, because AnyTogglesOn reads the state of this toggle too.
    isOn_ = value;
    if (!value && g && !g->allowSwitchOff && !g->AnyTogglesOn()) {
        isOn_ = true;  // the group keeps one on
        return;
    }
    // The others go off, and fire their events, before this toggle fires its own.
    if (value && g) g->NotifyToggleOn(this, notify);
    UpdateGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::SetGroup(ToggleGroup* newGroup) {
    if (ToggleGroup* old = group_.Get()) old->Remove(this);
    group_ = newGroup;
    if (newGroup) {
        newGroup->Add(this);
        if (isOn_) newGroup->NotifyToggleOn(this, true);
    }
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != 0 || !isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::Start() { UpdateGraphic(); }

void Toggle::LateUpdate() {
    Selectable::LateUpdate();
    UpdateGraphic();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.Get()) g->Remove(this);
}

void Toggle::UpdateGraphic() {
    Graphic* mark = graphic.Get();
    if (!mark) return;
    const float alpha = isOn_ ? 1.0f : 0.0f;
    if (mark->crossFadeColor.a != alpha) {
        mark->crossFadeColor.a = alpha;
        context().changed = true;
    }
}

}  // namespace Quillfen::Engine
