/*
 * Holds the members as handles and switches the others off when one goes on. Toggle calls in here
 * to join, leave and report, and the loops here call back into Toggle::Set.
 */
#include "engine/ui/controls/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/controls/Toggle.h"

namespace Quillfen::Engine {

// Returns a copy, so listeners may join or leave the group while a caller loops over it.
std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (const auto& h : toggles_)
        if (Toggle* t = h.Get()) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const { return FirstActiveToggle() != nullptr; }

Toggle* ToggleGroup::FirstActiveToggle() const {
    for (Toggle* t : toggles())
        if (t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool allowed = allowSwitchOff;
    // Toggle::Set would otherwise refuse to switch off the last member that is on; the old setting
    // is put back after the loop.
    allowSwitchOff = true;
    for (Toggle* t : toggles()) t->Set(false, notify);
    allowSwitchOff = allowed;
}

void ToggleGroup::Add(Toggle* toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end()) toggles_.push_back(toggle);
}

void ToggleGroup::Remove(Toggle* toggle) {
    std::erase_if(toggles_, [toggle](const Handle<Toggle>& h) { return !h || h.Get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    for (Toggle* other : toggles())
        if (other != toggle && other->isOn()) {
            const bool allowed = allowSwitchOff;
            allowSwitchOff = true;
            other->Set(false, notify);
            allowSwitchOff = allowed;
        }
}

}  // namespace Quillfen::Engine
