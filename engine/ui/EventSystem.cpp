/*
 * Turns the frame's mouse state into pointer events for interface components. EarlyUpdate compares
 * the input with the gesture kept in data_ and runs Press, then Move, then Release, so handlers
 * see a gesture in that order. Press raycasts, climbs from the hit object to find the handlers,
 * and keeps them as handles. Later steps look at each handle again through Live, because a
 * callback may have destroyed or disabled its target in the meantime.
 */
#include "engine/ui/EventSystem.h"

#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/IScrollHandler.h"

namespace Quillfen::Engine {

namespace {

// The first live component implementing I on the object or one of its parents.
template <class I>
Component* FindHandler(GameObject* from) {
    // A disabled component is passed over rather than ending the search, so an event on it can
    // still reach a handler on a parent.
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
    // Taken before the move, which leaves `owned` null.
    EventSystem* raw = owned.get();
    ctx.AddSystem(std::move(owned));
    return *raw;
}

GameObject* EventSystem::Raycast(Vec2 screen) const {
    const CanvasSystem* canvases = ctx_.GetSystem<CanvasSystem>();
    if (!canvases) return nullptr;
    const auto targets = canvases->RaycastTargets();
    // Searched from the back: where targets overlap, the last one in the list wins.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it)
        if (it->graphic->Raycast(it->node, screen)) return it->graphic->gameObject();
    return nullptr;
}

void EventSystem::EarlyUpdate() {
    const Input& input = ctx_.input;
    const Vec2 position = input.mousePosition();
    if (input.GetMouseButtonDown(0)) {
        if (pressed_) Release(data_.position);  // a release we never saw
        Press(position);
    }
    // Motion goes before release, so a frame holding both still drags to the final point before
    // the drag ends.
    if (pressed_ && !(position == data_.position)) Move(position);
    // A button that is simply no longer held also ends the press, so a missed up edge cannot leave
    // pressed_ set.
    if (pressed_ && (input.GetMouseButtonUp(0) || !input.GetMouseButton(0))) Release(position);
    if (input.scrollDelta() != 0.0f) Scroll(position, input.scrollDelta());
}

void EventSystem::Press(Vec2 position) {
    data_ = PointerEventData{};
    data_.position = data_.pressPosition = position;
    GameObject* hit = Raycast(position);
    pressed_ = true;
    eligibleForClick_ = true;
    // Three separate searches: a press on a button inside a scroll view can give the click to the
    // button and the drag to the view.
    downHandler_ = FindHandler<IPointerDownHandler>(hit);
    clickHandler_ = FindHandler<IPointerClickHandler>(hit);
    dragHandler_ = FindHandler<IDragHandler>(hit);
    if (auto* h = Live<IDragHandler>(dragHandler_)) h->OnInitializePotentialDrag(data_);
    if (auto* h = Live<IPointerDownHandler>(downHandler_)) h->OnPointerDown(data_);
}

void EventSystem::Move(Vec2 position) {
    data_.delta = position - data_.position;
    data_.position = position;
    // Measured from the press point, not from the last frame. Once past it the click is lost for
    // the whole gesture, even if the pointer comes back.
    const bool pastThreshold = Distance(position, data_.pressPosition) > dragThreshold;
    if (pastThreshold) eligibleForClick_ = false;
    if (!data_.dragging && dragHandler_ && (pastThreshold || !data_.useDragThreshold)) {
        data_.dragging = true;
        Component* drag = dragHandler_.Get();
        Component* down = downHandler_.Get();
        if (down && drag && down->gameObject() != drag->gameObject()) {
            // The drag takes the press over (a button inside a scroll view lets go).
            if (auto* h = Live<IPointerUpHandler>(downHandler_)) h->OnPointerUp(data_);
            // The early up was the last one due: with the handle empty, Release sends no second.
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
        // The handlers are compared, not the graphics hit: pressing a button's label and releasing
        // over its icon still clicks.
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
    // A separate event, so scrolling in mid-drag leaves data_ untouched.
    PointerEventData wheel;
    wheel.position = position;
    wheel.scrollDelta = amount;
    if (auto* h = dynamic_cast<IScrollHandler*>(FindHandler<IScrollHandler>(Raycast(position)))) h->OnScroll(wheel);
}

}  // namespace Quillfen::Engine
