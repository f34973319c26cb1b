#pragma once
#include "engine/scene/Input.h"

namespace Quillfen::Engine {

// A part of the world that takes the keyboard focus (a board of cells): while it has
// the focus, arrows move inside it and Submit acts on it. The event system offers the
// focus to these before the interface's buttons, and takes it back when CanTakeFocus
// turns false (a popup covers it, play ended).
class IKeyboardFocusHandler {
public:
    virtual ~IKeyboardFocusHandler() = default;
    virtual bool CanTakeFocus() const = 0;
    // Up, Down, Left or Right. False when there is nothing further that way.
    virtual bool OnNavigate(NavKey direction) = 0;
    virtual void OnSubmit() = 0;
    virtual void OnFocusChanged(bool /*focused*/) {}
};

}  // namespace Quillfen::Engine
