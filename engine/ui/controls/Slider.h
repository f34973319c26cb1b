#pragma once
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/events/Event.h"
#include "engine/ui/events/IDragHandler.h"

namespace Quillfen::Engine {

class RectTransform;

// A horizontal slider. The fill rectangle is stretched from the left of its parent
// to the value; the handle's anchors sit at the value. A press on the track jumps
// to that point; a press on the handle keeps the grip where it was taken; dragging
// follows the pointer from the first movement on.
class Slider final : public Selectable, public IDragHandler {
public:
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Event<float> onValueChanged;

    float value() const { return value_; }
    // Clamps (and rounds, for whole numbers), moves the fill and handle, and fires
    // onValueChanged when the value changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;
    void SetNormalizedValue(float normalized);

    void Start() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    void FollowPointer(Vec2 screen);
    RectTransform* TrackRect() const;

    float value_ = 0.0f;
    float grabOffset_ = 0.0f;  // local x of the pointer from the handle's centre when taken
};

}  // namespace Quillfen::Engine
