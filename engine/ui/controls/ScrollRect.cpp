/*
 * Scrolls content vertically by moving its localPosition.y within a view. ComputeBounds measures
 * both in the view's local space, and CalculateOffset tells how far a proposed move would leave
 * the content from the edge it should meet; dragging, the wheel and LateUpdate all correct
 * themselves with it. While a drag lasts, OnDrag places the content and LateUpdate only tracks its
 * speed. After release LateUpdate moves it by inertia or spring, and it reports movement from
 * whatever source through onValueChanged.
 */
#include "engine/ui/controls/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Context.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace Quillfen::Engine {

namespace {

// A critically damped spring towards `target`; `velocity` carries over between frames.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x). It stays between 0 and 1 for any positive step, so a long frame cannot
    // make the spring blow up.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    if ((target - current > 0.0f) == (output > target)) {  // never overshoot
        output = target;
        velocity = 0.0f;
    }
    return output;
}

// How far content pulled `overStretch` past an edge is shown to move: less and less
// the further it is pulled, never more than the view's size.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0.0f;
    // A pull of 400 in a view of 400 gives (1 - 1 / 1.55) * 400, about 142.
    const float s = (1.0f - 1.0f / (std::fabs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize;
    return overStretch < 0 ? -s : s;
}

}  // namespace

RectTransform* ScrollRect::View() const { return viewport ? viewport.Get() : GetComponent<RectTransform>(); }

bool ScrollRect::ComputeBounds(Bounds& view, Bounds& bounds) const {
    RectTransform* v = View();
    RectTransform* c = content.Get();
    if (!v || !c) return false;
    UiNode viewNode, contentNode;
    RectTransform::ComputeNode(v->transform(), viewNode);
    RectTransform::ComputeNode(c->transform(), contentNode);
    Affine2 toView;
    if (!viewNode.toCanvas.Inverse(toView)) return false;
    // Content to canvas, then canvas to view, so the content's own scale and rotation are counted
    // in the bounds.
    toView = toView * contentNode.toCanvas;
    view = {viewNode.rect.y, viewNode.rect.y + viewNode.rect.h};
    const Rect& r = contentNode.rect;
    bounds.min = bounds.max = toView.Apply({r.x, r.y}).y;
    // Rotated content can have its highest or lowest point at any corner, so all four are
    // compared.
    for (Vec2 corner : {Vec2{r.x, r.y + r.h}, Vec2{r.x + r.w, r.y}, Vec2{r.x + r.w, r.y + r.h}}) {
        const float y = toView.Apply(corner).y;
        bounds.min = std::min(bounds.min, y);
        bounds.max = std::max(bounds.max, y);
    }
    // Content shorter than the view scrolls nowhere: treat it as tall as the view,
    // grown away from its pivot (a top-pivoted list stays at the top).
    const float excess = view.size() - bounds.size();
    if (excess > 0) {
        // A view from -400 to 0 with top-pivoted content from -100 to 0 has an excess of 300: the
        // centre moves from -50 to -200, and the bounds become -400 to 0 with the top unmoved.
        const float centre = (bounds.min + bounds.max) * 0.5f - excess * (c->pivot.y - 0.5f);
        bounds = {centre - view.size() * 0.5f, centre + view.size() * 0.5f};
    }
    return true;
}

float ScrollRect::CalculateOffset(float delta) const {
    if (movementType == MovementType::Unrestricted) return 0.0f;
    Bounds view, bounds;
    if (!ComputeBounds(view, bounds)) return 0.0f;
    // The result is the correction to add to the move. It is positive when the content's top would
    // hang below the view's top, negative when its bottom would rise above the view's bottom.
    // ComputeBounds makes the content at least as tall as the view, so the two cannot both apply.
    const float gapAtTop = view.max - (bounds.max + delta);
    const float gapAtBottom = view.min - (bounds.min + delta);
    if (gapAtTop > 0.001f) return gapAtTop;
    if (gapAtBottom < -0.001f) return gapAtBottom;
    return 0.0f;
}

void ScrollRect::SetContentY(float y) {
    RectTransform* c = content.Get();
    // An unchanged position must not raise the changed flag.
    if (!c || c->transform()->localPosition.y == y) return;
    c->transform()->localPosition.y = y;
    context().changed = true;
}

float ScrollRect::verticalNormalizedPosition() const {
    Bounds view, bounds;
    if (!ComputeBounds(view, bounds)) return 0.0f;
    // With nothing hidden the division below would be by about zero, so the answer is just one end
    // or the other.
    if (bounds.size() <= view.size() + 0.001f) return view.min > bounds.min ? 1.0f : 0.0f;
    return (view.min - bounds.min) / (bounds.size() - view.size());
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    Bounds view, bounds;
    RectTransform* c = content.Get();
    if (!c || !ComputeBounds(view, bounds)) return;
    const float hidden = bounds.size() - view.size();
    // Moves the content by the gap between the wanted and the current bottom edge. With 600
    // hidden, a value of 1 puts the bottom 600 below the view's, which shows the top.
    const float y = c->transform()->localPosition.y + (view.min - value * hidden) - bounds.min;
    if (std::fabs(c->transform()->localPosition.y - y) > 0.01f) {
        SetContentY(y);
        velocity_ = 0.0f;
    }
}

void ScrollRect::Start() {
    // A mask already on the view is kept.
    if (RectTransform* v = View(); v && !v->GetComponent<RectMask>()) v->gameObject()->AddComponent<RectMask>();
}

void ScrollRect::OnDisable() {
    // EventSystem skips disabled handlers, so OnEndDrag may never come; without this the content
    // would still count as dragged when enabled again.
    dragging_ = false;
    velocity_ = 0.0f;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    const float dt = context().time.deltaTime;
    if (dt > 0 && vertical) {
        const float y = c->transform()->localPosition.y;
        const float offset = CalculateOffset(0.0f);
        if (!dragging_ && (offset != 0.0f || velocity_ != 0.0f)) {
            float target = y;
            if (movementType == MovementType::Elastic && offset != 0.0f) {
                float speed = velocity_;
                // Starts from the inertia speed, so a fling that crosses the edge runs on a little
                // before it is pulled back.
                target = SmoothDamp(y, y + offset, speed, elasticity, dt);
                velocity_ = std::fabs(speed) < 1.0f ? 0.0f : speed;
                // The spring's last crawl is far below a pixel: end it instead of redrawing for seconds.
                if (velocity_ == 0.0f && std::fabs(y + offset - target) < 0.25f) target = y + offset;
            } else if (inertia) {
                // The rate is the share of speed left after one second, whatever the frame rate:
                // at 0.25, two frames of half a second each halve it.
                velocity_ *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity_) < 1.0f) velocity_ = 0.0f;
                target += velocity_ * dt;
            } else {
                velocity_ = 0.0f;
            }
            // Runs even with no speed, so clamped content found out of range returns to its edge
            // in one frame.
            if (movementType == MovementType::Clamped) target += CalculateOffset(target - y);
            SetContentY(target);
        }
        if (dragging_ && inertia && hasPrevious_) {
            const float dragVelocity = (c->transform()->localPosition.y - previousY_) / dt;
            // Eases towards the latest drag speed, a sixth of the way per frame at 60 frames a
            // second, and fully from 0.1 s up. Holding still before release therefore lets the
            // fling die down.
            velocity_ += (dragVelocity - velocity_) * std::min(1.0f, dt * 10.0f);
        }
    }
    if (!vertical) velocity_ = 0.0f;
    const float now = c->transform()->localPosition.y;
    const bool moved = hasPrevious_ && now != previousY_;
    // Only now, since the drag speed above needs last frame's value. The first frame just records
    // it and reports no movement.
    previousY_ = now;
    hasPrevious_ = true;
    if (moved) onValueChanged.Invoke(verticalNormalizedPosition());
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& /*eventData*/) { StopMovement(); }

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* v = View();
    RectTransform* c = content.Get();
    Vec2 local;
    // From the press on: the content catches up the drag threshold and stays under the finger.
    if (eventData.button != 0 || !vertical || !v || !c || !v->ScreenPointToLocal(eventData.pressPosition, local))
        return;
    // OnDrag works from these two starting values rather than adding up small steps, so errors do
    // not build up and content pulled past an edge returns with the finger.
    pointerStartY_ = local.y;
    contentStartY_ = c->transform()->localPosition.y;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* v = View();
    RectTransform* c = content.Get();
    Vec2 local;
    // dragging_ is also false when OnBeginDrag turned the drag down, so the rest of that gesture
    // is ignored.
    if (!dragging_ || !v || !c || !v->ScreenPointToLocal(eventData.position, local)) return;
    float y = contentStartY_ + (local.y - pointerStartY_);
    const float offset = CalculateOffset(y - c->transform()->localPosition.y);
    y += offset;
    // The offset has already put the content on its edge; this lets it out again by the damped
    // amount, so 400 past the edge shows as about 142 in a view of 400.
    if (movementType == MovementType::Elastic && offset != 0.0f) y -= RubberDelta(offset, v->rect().h);
    SetContentY(y);
}

void ScrollRect::OnEndDrag(PointerEventData& /*eventData*/) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& eventData) {
    RectTransform* c = content.Get();
    if (!vertical || !c) return;
    StopMovement();
    const float y = c->transform()->localPosition.y;
    float target = y - eventData.scrollDelta * scrollSensitivity;  // wheel away: towards the top
    // Unlike a drag, the wheel stops at the edge even when the movement is elastic.
    if (movementType != MovementType::Unrestricted) target += CalculateOffset(target - y);
    SetContentY(target);
}

}  // namespace Quillfen::Engine
