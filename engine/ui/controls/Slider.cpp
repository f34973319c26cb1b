/*
 * Turns assigned values and pointer positions into one clamped value, and that value into the
 * anchors of the fill and handle. Both setters and the pointer path end in Set, which stores the
 * value before it notifies, so a listener already reads the new one. OnPointerDown fixes
 * grabOffset_ for the drag that may follow, and FollowPointer subtracts it.
 */
#include "engine/ui/controls/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Context.h"
#include "engine/ui/RectTransform.h"

namespace Quillfen::Engine {

float Slider::normalizedValue() const {
    // Equal limits would divide by zero, so they give 0. Swapped limits work too: from 10 to 0,
    // the value 7 gives (7 - 10) / (0 - 10) = 0.3.
    return maxValue == minValue ? 0.0f : std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) { SetValue(minValue + (maxValue - minValue) * normalized); }
void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::Set(float value, bool notify) {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    float v = std::clamp(value, lo, hi);
    if (wholeNumbers) v = std::round(v);
    const bool changed = v != value_;
    value_ = v;
    // Runs even when the value is the same, because the limits or rectangles may have changed;
    // Start relies on this.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::Start() { Set(value_, false); }

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin.x = 0.0f;
        fill->anchorMax.x = n;
    }
    if (RectTransform* handle = handleRect.Get()) handle->anchorMin.x = handle->anchorMax.x = n;
    context().changed = true;
}

RectTransform* Slider::TrackRect() const {
    // The handle moves across its parent; without a handle the fill grows across its parent.
    for (RectTransform* part : {handleRect.Get(), fillRect.Get()}) {
        if (part && part->transform()->parent())
            if (auto* track = part->transform()->parent()->GetComponent<RectTransform>()) return track;
    }
    return GetComponent<RectTransform>();
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != 0 || !IsInteractable()) return;
    Selectable::OnPointerDown(eventData);
    grabOffset_ = 0.0f;
    Vec2 local;
    RectTransform* handle = handleRect.Get();
    if (handle && handle->ScreenPointToLocal(eventData.position, local) && handle->rect().Contains(local)) {
        grabOffset_ = local.x - handle->rect().Center().x;
        return;  // taking the handle does not move it
    }
    FollowPointer(eventData.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& eventData) {
    if (eventData.button != 0 || !IsInteractable()) return;
    FollowPointer(eventData.position);
}

void Slider::FollowPointer(Vec2 screen) {
    RectTransform* track = TrackRect();
    Vec2 local;
    if (!track || !track->ScreenPointToLocal(screen, local)) return;
    const Rect r = track->rect();
    if (r.w <= 0) return;
    // With r.x = -100, r.w = 200 and no grab offset, a local x of 50 gives 150 / 200 = 0.75.
    SetNormalizedValue(std::clamp((local.x - grabOffset_ - r.x) / r.w, 0.0f, 1.0f));
}

}  // namespace Quillfen::Engine
