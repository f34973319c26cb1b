#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Math.h"

namespace Quillfen::Engine {

// The keys that move the keyboard focus and act on it: arrows (D-pad, left stick),
// Tab and Shift+Tab, Enter/Space (gamepad A) and Esc (gamepad B, Back).
enum class NavKey { Up, Down, Left, Right, Next, Previous, Submit, Back };

// Pointer state of the current frame, in screen pixels (origin top-left, y down),
// and the navigation keys pressed in it. Mouse, touch, keyboard and gamepads (SDL)
// or tests (Inject*) feed it before the frame runs.
class Input {
public:
    // Key names as scenarios write them ("Right", "Return", "Escape", "Tab",
    // "Shift+Tab", "Space", "A", "B", ...); nothing for a name it does not know.
    static std::optional<NavKey> NavKeyFromName(std::string_view name);

    // Navigation keys of this frame, in the order pressed.
    const std::vector<NavKey>& navKeys() const { return navKeys_; }
    // The player last used the mouse or touch (not a key): focus rings hide.
    bool pointerActive() const { return pointerActive_; }
    void InjectNavKey(NavKey key) {
        navKeys_.push_back(key);
        event_ = true;
        pointerActive_ = false;
        if (key == NavKey::Back) back_ = true;
    }

    // Button 0 is the primary (left) button or a touch, 1 the secondary (right) button.
    bool GetMouseButtonDown(int button) const { return button == 0 ? down_ : button == 1 && secondaryDown_; }
    bool GetMouseButtonUp(int button) const { return button == 0 ? up_ : button == 1 && secondaryUp_; }
    bool GetMouseButton(int button) const { return button == 0 ? held_ : button == 1 && secondaryHeld_; }
    Vec2 mousePosition() const { return position_; }
    bool backPressed() const { return back_; }
    float scrollDelta() const { return scroll_; }
    bool anyEvent() const { return event_; }

    void InjectMove(Vec2 screen) {
        if (!(screen == position_)) event_ = pointerActive_ = true;
        position_ = screen;
    }
    void InjectPress(Vec2 screen) {
        InjectMove(screen);
        down_ = held_ = event_ = pointerActive_ = true;
    }
    void InjectRelease(Vec2 screen) {
        InjectMove(screen);
        up_ = event_ = true;
        held_ = false;
    }
    void InjectBack() { back_ = event_ = true; }
    // The secondary button; the interface's event routing never sees it, tools read it here.
    void InjectSecondaryPress(Vec2 screen) {
        InjectMove(screen);
        secondaryDown_ = secondaryHeld_ = event_ = pointerActive_ = true;
    }
    void InjectSecondaryRelease(Vec2 screen) {
        InjectMove(screen);
        secondaryUp_ = event_ = true;
        secondaryHeld_ = false;
    }
    // Keys pressed this frame by name, with the modifiers held ("Z", "Ctrl+Z",
    // "Ctrl+Shift+Z", "1", "Delete"), for tools' shortcuts; the navigation keys
    // above come as well.
    const std::vector<std::string>& keys() const { return keys_; }
    void InjectKey(std::string name) {
        keys_.push_back(std::move(name));
        event_ = true;
    }
    void InjectScroll(float amount) {
        scroll_ += amount;
        event_ = true;
    }

    // Called at the end of every frame: the one-frame flags fall back.
    void EndFrame() {
        down_ = up_ = back_ = event_ = false;
        secondaryDown_ = secondaryUp_ = false;
        scroll_ = 0;
        navKeys_.clear();
        keys_.clear();
    }

private:
    std::vector<NavKey> navKeys_;
    bool pointerActive_ = true;
    Vec2 position_{};
    bool down_ = false, up_ = false, held_ = false, back_ = false, event_ = false;
    bool secondaryDown_ = false, secondaryUp_ = false, secondaryHeld_ = false;
    std::vector<std::string> keys_;
    float scroll_ = 0;
};

}  // namespace Quillfen::Engine
