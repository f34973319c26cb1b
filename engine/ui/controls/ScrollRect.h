#pragma once
#include "engine/scene/Object.h"
#include "engine/ui/events/Event.h"
#include "engine/ui/events/IDragHandler.h"
#include "engine/ui/events/IScrollHandler.h"

namespace Quillfen::Engine {

class RectTransform;

// A vertical scroll view. `content` (a child of the viewport) moves up and down
// inside `viewport` (its own object when not set), which clips it. The content
// follows a drag, keeps gliding after the release and slows down by
// decelerationRate per second; pulled past an edge it stretches like rubber and
// springs back in about `elasticity` seconds. The wheel scrolls scrollSensitivity
// canvas units per notch and stops at the edges. Content shorter than the viewport
// does not scroll. Everything runs on the context's clock, in LateUpdate.
class ScrollRect final : public Component, public IDragHandler, public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Handle<RectTransform> content;
    Handle<RectTransform> viewport;
    bool vertical = true;  // false: the content stays where it is put (and is not dragged)
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 120.0f;
    // Fires with verticalNormalizedPosition whenever the content has moved in a frame.
    Event<float> onValueChanged;

    // 0 with the content's bottom at the viewport's bottom, 1 with its top at the top.
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    float velocity() const { return velocity_; }  // canvas units per second, up is positive
    void SetVelocity(float v) { velocity_ = v; }
    void StopMovement() { velocity_ = 0.0f; }
    bool isDragging() const { return dragging_; }

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

private:
    struct Bounds {
        float min = 0, max = 0;  // in the viewport's local units
        float size() const { return max - min; }
    };
    RectTransform* View() const;
    bool ComputeBounds(Bounds& view, Bounds& contentBounds) const;
    // How far the content must move to come back inside after moving by `delta`.
    float CalculateOffset(float delta) const;
    void SetContentY(float y);

    bool dragging_ = false;
    float velocity_ = 0.0f;
    float pointerStartY_ = 0.0f;
    float contentStartY_ = 0.0f;
    float previousY_ = 0.0f;
    bool hasPrevious_ = false;
};

}  // namespace Quillfen::Engine
