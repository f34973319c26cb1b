#pragma once
#include "engine/scene/Context.h"
#include "engine/ui/events/PointerEventData.h"

namespace Quillfen::Engine {

class Graphic;

// Routes the pointer to the interface, at the start of every frame (before Update).
//
// A press goes to the top-most raycast target under the pointer: the later canvas
// first, then the later graphic in drawing order. Graphics under a canvas group that
// does not block raycasts are not hit (alpha does not matter). From the hit object
// the handler of each kind is looked up the parent chain: the first active, enabled
// component implementing it receives the event.
//   press    -> IPointerDownHandler::OnPointerDown (and the drag handler's
//               OnInitializePotentialDrag)
//   moving   -> once past dragThreshold pixels: IDragHandler::OnBeginDrag, then OnDrag;
//               if the drag handler is not the pressed handler's object, the pressed
//               handler gets its OnPointerUp at once and loses the press
//   release  -> OnEndDrag, OnPointerUp to the pressed handler, and OnPointerClick when
//               the click handler under the release point is the one under the press
//               and the pointer never moved past the threshold
//   wheel    -> IScrollHandler::OnScroll under the pointer
//
// Keys (Input::navKeys) move a keyboard focus. It rests on a world handler
// (IKeyboardFocusHandler, the board) or on a button: any live click handler that is
// interactable and that a click at its centre would reach, so buttons under a popup's
// panel are out of reach and a popup's buttons are found without any set-up.
//   arrows        -> the world handler's OnNavigate, or the nearest button that way
//   Tab/Shift+Tab -> the next/previous of: world handlers, then buttons in reading order
//   Submit        -> the world handler's OnSubmit, or the button's OnPointerClick
//                    (the same handler a click reaches)
// With no focus (or a focus gone: a popup closed, a button switched off) a key first
// puts it on the first world handler that can take it, else on the reachable button
// marked defaultFocus (Selectable: a popup's main button), else the first button; that
// key does nothing more, so a key pressed twice never reaches what a closing popup
// leaves. While the mouse or touch is in use the ring is hidden; the first key shows
// it again where it was, without acting.
class EventSystem final : public EngineSystem {
public:
    explicit EventSystem(Context& ctx) : ctx_(ctx) {}

    // The context's event system, added on first use (every canvas asks for it).
    static EventSystem& Get(Context& ctx);

    // Pixels the pointer may move between press and release and still click.
    float dragThreshold = 10.0f;

    // The object of the top-most raycast target at a screen point; null over no interface.
    GameObject* Raycast(Vec2 screen) const;
    // The pointer is over a raycast target now (the board ignores such taps).
    bool IsPointerOverUI() const { return Raycast(ctx_.input.mousePosition()) != nullptr; }

    void EarlyUpdate() override;
    void CollectDraw(DrawList& out) override;

    struct Focusable {
        Component* handler;
        Rect bounds;  // screen pixels
    };
    // Buttons the keys can reach now, in reading order (top to bottom, left to right).
    std::vector<Focusable> FocusableButtons() const;
    // The focused button or world handler; null when none.
    Component* focused() const { return focus_.Get(); }
    void SetFocus(Component* target);
    // The focus ring is shown on `c` (false while the mouse is in use).
    bool ShowsFocus(const Component* c) const { return ringShown_ && c && focus_.Get() == c; }
    Color focusColor = Color::Hex(0xffd84a);

private:
    void Navigate(NavKey key);
    bool FocusIsValid() const;
    // Where a new focus goes: a world handler, the default button, the first button.
    Component* FirstFocus() const;
    std::vector<Component*> WorldHandlers() const;
    void Press(Vec2 position);
    void Move(Vec2 position);
    void Release(Vec2 position);
    void Scroll(Vec2 position, float amount);

    Context& ctx_;
    PointerEventData data_;
    bool pressed_ = false;
    bool eligibleForClick_ = false;
    Handle<Component> downHandler_, clickHandler_, dragHandler_;
    Handle<Component> focus_;
    bool ringShown_ = false;
};

}  // namespace Quillfen::Engine
