/*
 * Turns input into calls on UI handlers, both for the pointer and for keyboard focus. A press
 * fixes the down, click and drag handlers under the point; Move and Release work with those three
 * until Release resets them. They are kept as handles and checked again before each call, because
 * a callback may destroy or disable them. Keys go to Navigate, which rebuilds the list of
 * reachable buttons from the current raycast targets, so only the focus and the ring's visibility
 * last between calls.
 */
#include "engine/ui/events/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/events/IDragHandler.h"
#include "engine/ui/events/IKeyboardFocusHandler.h"
#include "engine/ui/events/IPointerClickHandler.h"
#include "engine/ui/events/IPointerDownHandler.h"
#include "engine/ui/events/IPointerUpHandler.h"
#include "engine/ui/events/IScrollHandler.h"

namespace Quillfen::Engine {

namespace {

// The first live component implementing I on the object or one of its parents.
template <class I>
Component* FindHandler(GameObject* from) {
    // The object itself comes first, then its parents, so the nearest handler wins. An inactive
    // component is passed over and the search goes on upwards; a null start gives null.
    for (Transform* t = from ? from->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components())
            if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) return c.get();
    }
    return nullptr;
}

// The handler behind a handle, while it lives and is active.
template <class I>
I* Live(const Handle<Component>& h) {
    Component* c = h.Get();
    return (c && c->isActiveAndEnabled()) ? dynamic_cast<I*>(c) : nullptr;
}

}  // namespace

EventSystem& EventSystem::Get(Context& ctx) {
    if (auto* system = ctx.GetSystem<EventSystem>()) return *system;
    auto owned = std::make_unique<EventSystem>(ctx);
    // Taken before the move, which leaves the unique_ptr empty.
    EventSystem* raw = owned.get();
    ctx.AddSystem(std::move(owned));
    return *raw;
}

GameObject* EventSystem::Raycast(Vec2 screen) const {
    const CanvasSystem* canvases = ctx_.GetSystem<CanvasSystem>();
    if (!canvases) return nullptr;
    // The last target drawn under the point is the top-most: one walk, no list.
    GameObject* hit = nullptr;
    canvases->Walk([&hit, screen](const Graphic& g, const UiNode& node) {
        if (g.raycastTarget && node.blocksRaycasts && g.Raycast(node, screen)) hit = g.gameObject();
    });
    return hit;
}

void EventSystem::EarlyUpdate() {
    const Input& input = ctx_.input;
    // Pointer use hides the ring but leaves focus_ alone, so the next key can show it again in the
    // same place.
    if (input.navKeys().empty() && input.pointerActive() && ringShown_) {
        ringShown_ = false;
        ctx_.changed = true;
    }
    for (NavKey key : input.navKeys()) Navigate(key);
    const Vec2 position = input.mousePosition();
    if (input.GetMouseButtonDown(0)) {
        if (pressed_) Release(data_.position);  // a release we never saw
        Press(position);
    }
    // Press has just stored this position, so no move follows in the same update. A button that
    // goes down and up within one update still runs Press and then Release.
    if (pressed_ && !(position == data_.position)) Move(position);
    // The second test ends the press when the button is no longer held, even if no button-up was
    // reported.
    if (pressed_ && (input.GetMouseButtonUp(0) || !input.GetMouseButton(0))) Release(position);
    if (input.scrollDelta() != 0.0f) Scroll(position, input.scrollDelta());
}

void EventSystem::Press(Vec2 position) {
    // Fresh data for each press: a useDragThreshold cleared by a slider must not carry over to the
    // next one.
    data_ = PointerEventData{};
    data_.position = data_.pressPosition = position;
    GameObject* hit = Raycast(position);
    pressed_ = true;
    eligibleForClick_ = true;
    downHandler_ = FindHandler<IPointerDownHandler>(hit);
    clickHandler_ = FindHandler<IPointerClickHandler>(hit);
    dragHandler_ = FindHandler<IDragHandler>(hit);
    // The drag handler is asked first, so it can switch the threshold off before any movement is
    // judged.
    if (auto* h = Live<IDragHandler>(dragHandler_)) h->OnInitializePotentialDrag(data_);
    if (auto* h = Live<IPointerDownHandler>(downHandler_)) h->OnPointerDown(data_);
}

void EventSystem::Move(Vec2 position) {
    // Must come before the position is overwritten: from (10, 10) to (14, 7) the delta is (4, -3).
    data_.delta = position - data_.position;
    data_.position = position;
    // Measured from the press point, so slow small steps add up. Once past the threshold the click
    // is lost for this press, even if the pointer comes back.
    const bool pastThreshold = Distance(position, data_.pressPosition) > dragThreshold;
    if (pastThreshold) eligibleForClick_ = false;
    if (!data_.dragging && dragHandler_ && (pastThreshold || !data_.useDragThreshold)) {
        data_.dragging = true;
        Component* drag = dragHandler_.Get();
        Component* down = downHandler_.Get();
        // When one object handles both, as a slider does, it keeps its press during the drag.
        if (down && drag && down->gameObject() != drag->gameObject()) {
            // The drag takes the press over (a button inside a scroll view lets go).
            if (auto* h = Live<IPointerUpHandler>(downHandler_)) h->OnPointerUp(data_);
            downHandler_.Reset();
            clickHandler_.Reset();
        }
        if (auto* h = Live<IDragHandler>(dragHandler_)) h->OnBeginDrag(data_);
    }
    if (data_.dragging)
        if (auto* h = Live<IDragHandler>(dragHandler_)) h->OnDrag(data_);
}

void EventSystem::Release(Vec2 position) {
    data_.delta = position - data_.position;
    data_.position = position;
    pressed_ = false;
    if (data_.dragging)
        if (auto* h = Live<IDragHandler>(dragHandler_)) h->OnEndDrag(data_);
    if (auto* h = Live<IPointerUpHandler>(downHandler_)) h->OnPointerUp(data_);
    if (eligibleForClick_ && clickHandler_) {
        // The release must find the same click handler, not the same graphic, so pressing one
        // child graphic of a button and releasing over another still clicks.
        Component* over = FindHandler<IPointerClickHandler>(Raycast(position));
        if (over && over == clickHandler_.Get())
            if (auto* h = Live<IPointerClickHandler>(clickHandler_)) h->OnPointerClick(data_);
    }
    data_.dragging = false;
    downHandler_.Reset();
    clickHandler_.Reset();
    dragHandler_.Reset();
}

void EventSystem::Scroll(Vec2 position, float amount) {
    // A separate event, so turning the wheel during a press leaves data_ as it is.
    PointerEventData wheel;
    wheel.position = position;
    wheel.scrollDelta = amount;
    if (auto* h = dynamic_cast<IScrollHandler*>(FindHandler<IScrollHandler>(Raycast(position)))) h->OnScroll(wheel);
}

// ---------------------------------------------------------------- keyboard focus

std::vector<Component*> EventSystem::WorldHandlers() const {
    std::vector<Component*> out;
    for (const auto& o : ctx_.objects()) {
        if (o->isDestroyed() || !o->activeInHierarchy()) continue;
        for (const auto& c : o->components())
            if (auto* h = dynamic_cast<IKeyboardFocusHandler*>(c.get());
                h && c->isActiveAndEnabled() && h->CanTakeFocus())
                out.push_back(c.get());
    }
    return out;
}

// Maps each raycast target to its click handler, merges targets that share one, drops those a
// click would not reach and sorts the rest into reading order. A click handler that is not a
// Selectable has no interactable switch to check and is accepted.
std::vector<EventSystem::Focusable> EventSystem::FocusableButtons() const {
    std::vector<Focusable> out;
    const CanvasSystem* canvases = ctx_.GetSystem<CanvasSystem>();
    if (!canvases) return out;
    for (const auto& target : canvases->RaycastTargets()) {
        Component* handler = FindHandler<IPointerClickHandler>(target.graphic->gameObject());
        if (!handler) continue;
        if (auto* selectable = dynamic_cast<Selectable*>(handler); selectable && !selectable->IsInteractable())
            continue;
        const Rect bounds = target.node.ScreenBounds(target.node.rect);
        if (bounds.w <= 0 || bounds.h <= 0) continue;
        auto same = std::find_if(out.begin(), out.end(), [&](const Focusable& f) { return f.handler == handler; });
        // The graphic on the handler's own object gives its rectangle; others only add to it.
        if (same != out.end()) {
            if (target.graphic->gameObject() == handler->gameObject()) same->bounds = bounds;
            continue;
        }
        out.push_back({handler, bounds});
    }
    // Reachable: a click at the centre lands on it (nothing drawn over it blocks it).
    std::erase_if(out, [this](const Focusable& f) {
        return FindHandler<IPointerClickHandler>(Raycast(f.bounds.Center())) != f.handler;
    });
    std::stable_sort(out.begin(), out.end(), [](const Focusable& a, const Focusable& b) {
        // Centres up to half the smaller height apart count as one row: for heights 40 and 60 that
        // is 20 units, and within it the left button comes first.
        const float rowTolerance = std::min(a.bounds.h, b.bounds.h) * 0.5f;
        if (std::abs(a.bounds.Center().y - b.bounds.Center().y) > rowTolerance)
            return a.bounds.Center().y < b.bounds.Center().y;
        return a.bounds.Center().x < b.bounds.Center().x;
    });
    return out;
}

// Checked again for each key, since the focused button may have been covered, disabled or removed
// in the meantime. A world handler answers for itself; a button must still be in the reachable
// list.
bool EventSystem::FocusIsValid() const {
    Component* c = focus_.Get();
    if (!c || !c->isActiveAndEnabled()) return false;
    if (auto* world = dynamic_cast<IKeyboardFocusHandler*>(c)) return world->CanTakeFocus();
    const auto buttons = FocusableButtons();
    return std::any_of(buttons.begin(), buttons.end(), [c](const Focusable& f) { return f.handler == c; });
}

Component* EventSystem::FirstFocus() const {
    const auto world = WorldHandlers();
    // World handlers come before the buttons, even before one with defaultFocus.
    if (!world.empty()) return world.front();
    const auto buttons = FocusableButtons();
    for (const auto& f : buttons)
        if (auto* selectable = dynamic_cast<Selectable*>(f.handler); selectable && selectable->defaultFocus)
            return f.handler;
    return buttons.empty() ? nullptr : buttons.front().handler;
}

void EventSystem::SetFocus(Component* target) {
    Component* previous = focus_.Get();
    if (previous == target) return;
    // dynamic_cast turns null into null, so a missing previous or new focus needs no test of its
    // own. A handler that is no longer active is not told that it lost the focus.
    if (auto* world = dynamic_cast<IKeyboardFocusHandler*>(previous); world && previous->isActiveAndEnabled())
        world->OnFocusChanged(false);
    focus_ = target;
    if (auto* world = dynamic_cast<IKeyboardFocusHandler*>(target)) world->OnFocusChanged(true);
    ctx_.changed = true;
}

void EventSystem::Navigate(NavKey key) {
    if (key == NavKey::Back) return;  // scenes read it as Input::backPressed
    // The key is spent on placing the focus; it neither moves on nor submits.
    if (!FocusIsValid()) {
        SetFocus(FirstFocus());
        ringShown_ = focus_.Get() != nullptr;
        return;
    }
    if (!ringShown_) {  // the mouse was in use: show where the focus is first
        ringShown_ = true;
        ctx_.changed = true;
        return;
    }
    Component* current = focus_.Get();
    auto* world = dynamic_cast<IKeyboardFocusHandler*>(current);
    if (key == NavKey::Next || key == NavKey::Previous) {
        std::vector<Component*> order = WorldHandlers();
        for (const auto& f : FocusableButtons()) order.push_back(f.handler);
        auto it = std::find(order.begin(), order.end(), current);
        if (order.empty() || it == order.end()) return;
        const auto n = static_cast<long>(order.size());
        // Wraps at both ends. Previous adds n - 1 instead of subtracting 1, which keeps the sum
        // from going negative: with n = 4 at index 0, (0 + 3) % 4 = 3.
        const long at = (it - order.begin() + (key == NavKey::Next ? 1 : n - 1)) % n;
        SetFocus(order[static_cast<size_t>(at)]);
        return;
    }
    if (key == NavKey::Submit) {
        if (world) {
            world->OnSubmit();
            return;
        }
        // The click is sent straight to the handler at the button's centre, with no pointer down
        // or up, so the pressed tint does not appear.
        for (const auto& f : FocusableButtons()) {
            if (f.handler != current) continue;
            PointerEventData click;
            click.position = click.pressPosition = f.bounds.Center();
            if (auto* h = dynamic_cast<IPointerClickHandler*>(current)) h->OnPointerClick(click);
            return;
        }
        return;
    }
    // A focused world handler gets the direction keys itself; in this method only Next and
    // Previous move the focus away from it.
    if (world) {
        if (world->OnNavigate(key)) ctx_.changed = true;
        return;
    }
    // The nearest button that way; one further off to the side counts as further away.
    const auto buttons = FocusableButtons();
    auto self =
        std::find_if(buttons.begin(), buttons.end(), [current](const Focusable& f) { return f.handler == current; });
    if (self == buttons.end()) return;
    const Vec2 from = self->bounds.Center();
    // Screen y grows downwards, so Up is negative.
    const Vec2 dir = key == NavKey::Up     ? Vec2{0, -1}
                     : key == NavKey::Down ? Vec2{0, 1}
                     : key == NavKey::Left ? Vec2{-1, 0}
                                           : Vec2{1, 0};
    Component* best = nullptr;
    float bestScore = 0;
    for (const auto& f : buttons) {
        if (f.handler == current) continue;
        const Vec2 v = f.bounds.Center() - from;
        const float along = v.x * dir.x + v.y * dir.y;
        // Leaves out buttons that lie behind or level with the current one in this direction.
        if (along < 1.0f) continue;
        const float across = std::abs(v.x * dir.y - v.y * dir.x);
        // Going right, a button at offset (100, 0) scores 100 and one at (60, 30) scores 60 + 2 *
        // 30 = 120, so the first wins although the second is nearer.
        const float score = along + 2.0f * across;
        if (!best || score < bestScore) {
            best = f.handler;
            bestScore = score;
        }
    }
    if (best) SetFocus(best);
}

void EventSystem::CollectDraw(DrawList& out) {
    Component* c = focus_.Get();
    // World handlers get no ring here; they learn of the focus through OnFocusChanged.
    if (!ringShown_ || !c || dynamic_cast<IKeyboardFocusHandler*>(c) || !c->isActiveAndEnabled()) return;
    const auto buttons = FocusableButtons();
    auto it = std::find_if(buttons.begin(), buttons.end(), [c](const Focusable& f) { return f.handler == c; });
    if (it == buttons.end()) return;
    // A bright ring with a dark edge, a little outside the button.
    const float px = std::max(2.0f, static_cast<float>(ctx_.screenHeight) / 320.0f);
    // Four strips laid outside r. The top and bottom ones are longer by t at each end and fill the
    // corners, so the strips do not overlap and a translucent colour stays even.
    auto ring = [&out](Rect r, float t, Color color) {
        for (const Rect side : {Rect{r.x - t, r.y - t, r.w + 2 * t, t}, Rect{r.x - t, r.y + r.h, r.w + 2 * t, t},
                                Rect{r.x - t, r.y, t, r.h}, Rect{r.x + r.w, r.y, t, r.h}}) {
            DrawItem& item = out.emplace_back();
            item.kind = DrawItem::Kind::Rect;
            item.dst = side;
            item.color = color;
        }
    };
    const Rect b = it->bounds;
    const Rect inner{b.x - px, b.y - px, b.w + 2 * px, b.h + 2 * px};
    ring(inner, px * 1.5f, focusColor);
    // Starts where the bright ring ends. At a screen height of 1280, px is 4: the bright ring
    // begins 4 outside the button and is 6 thick, the dark one begins at 10 and is 3 thick.
    ring(Rect{inner.x - px * 1.5f, inner.y - px * 1.5f, inner.w + px * 3, inner.h + px * 3}, px * 0.75f,
         Color::Hex(0x1a1228));
}

}  // namespace Quillfen::Engine
