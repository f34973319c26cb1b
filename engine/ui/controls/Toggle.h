#pragma once
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/events/Event.h"
#include "engine/ui/events/IPointerClickHandler.h"

namespace Quillfen::Engine {

class Graphic;
class ToggleGroup;

// An on/off switch: a click flips it, its `graphic` (the check mark) shows only
// while it is on. In a group, turning it on turns the others off, and it cannot be
// turned off by a click unless the group allows switching off.
class Toggle final : public Selectable, public IPointerClickHandler {
public:
    Handle<Graphic> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Fires onValueChanged when the state changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    ToggleGroup* group() const { return group_.Get(); }
    // Joins a group (null leaves it); joining while on turns the group's others off.
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void UpdateGraphic();

    bool isOn_ = false;
    Handle<ToggleGroup> group_;
};

}  // namespace Quillfen::Engine
