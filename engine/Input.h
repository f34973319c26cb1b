#pragma once
#include <vector>

#include "engine/Math.h"

namespace Quillfen::Engine {

// Pointer state of the current frame, in screen pixels (origin top-left, y down).
// Mouse and touch (SDL) or tests (Inject*) feed it before the frame runs.
class Input {
public:
    bool GetMouseButtonDown(int button) const { return button == 0 && down_; }
    bool GetMouseButtonUp(int button) const { return button == 0 && up_; }
    bool GetMouseButton(int button) const { return button == 0 && held_; }
    Vec2 mousePosition() const { return position_; }
    bool backPressed() const { return back_; }
    float scrollDelta() const { return scroll_; }
    bool anyEvent() const { return event_; }

    void InjectMove(Vec2 screen) {
        if (!(screen == position_)) event_ = true;
        position_ = screen;
    }
    void InjectPress(Vec2 screen) {
        InjectMove(screen);
        down_ = held_ = event_ = true;
    }
    void InjectRelease(Vec2 screen) {
        InjectMove(screen);
        up_ = event_ = true;
        held_ = false;
    }
    void InjectBack() { back_ = event_ = true; }
    void InjectScroll(float amount) {
        scroll_ += amount;
        event_ = true;
    }

    // Called at the end of every frame: the one-frame flags fall back.
    void EndFrame() { down_ = up_ = back_ = event_ = false; scroll_ = 0; }

private:
    Vec2 position_{};
    bool down_ = false, up_ = false, held_ = false, back_ = false, event_ = false;
    float scroll_ = 0;
};

}  // namespace Quillfen::Engine
