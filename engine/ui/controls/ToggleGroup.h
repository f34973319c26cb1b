#pragma once
#include <vector>

#include "engine/scene/Object.h"

namespace Quillfen::Engine {

class Toggle;

// Keeps at most one of its toggles on. Toggles join with Toggle::SetGroup.
// Without allowSwitchOff, a click on the toggle that is on leaves it on.
class ToggleGroup final : public Component {
public:
    // No Update or LateUpdate: the frame passes it by.
    ToggleGroup() { frameHooks_ = false; }
    bool allowSwitchOff = false;

    // Members in the order they joined.
    std::vector<Toggle*> toggles() const;
    bool AnyTogglesOn() const;
    Toggle* FirstActiveToggle() const;
    // Turns every member off (whatever allowSwitchOff says), notifying each that changes.
    void SetAllTogglesOff(bool notify = true);

private:
    friend class Toggle;
    void Add(Toggle* toggle);
    void Remove(Toggle* toggle);
    void NotifyToggleOn(Toggle* toggle, bool notify);

    std::vector<Handle<Toggle>> toggles_;
};

}  // namespace Quillfen::Engine
