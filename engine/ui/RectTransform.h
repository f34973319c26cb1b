#pragma once
#include <array>
#include <string>

#include "engine/scene/Object.h"
#include "engine/ui/UiNode.h"

namespace Quillfen::Engine {

class Canvas;

// Layout of an interface object inside its parent's rectangle.
//
// Units and axes: canvas units (see CanvasScaler), x to the right and y UP, like the
// world. The anchors are fractions of the parent's rectangle (0,0 bottom-left,
// 1,1 top-right); the pivot is a fraction of the object's own rectangle.
//   size            = (anchorMax - anchorMin) * parentSize + sizeDelta
//   anchor point    = the parent's point at lerp(anchorMin, anchorMax, pivot)
//   pivot position  = anchor point + anchoredPosition
// anchoredPosition IS the Transform's localPosition, so the engine's local-move
// tweens move interface objects, and localScale / localRotation turn and scale the
// object about its pivot.
//
// Transform::position() of an interface object adds up anchored positions and does
// not know about anchors; use CanvasPosition() / SetCanvasPosition() for the true
// place of an object on its canvas.
//
// An object under a canvas without a RectTransform fills its parent (stretched
// anchors, zero size delta, centred pivot), offset by its localPosition.
class RectTransform final : public Component {
public:
    // No Update or LateUpdate: the frame passes it by.
    RectTransform() { frameHooks_ = false; }
    enum class Axis { Horizontal, Vertical };

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100.0f, 100.0f};

    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);
    void SetAnchors(Vec2 min, Vec2 max);
    // Fills the parent exactly: anchors (0,0)-(1,1), no size delta, no offset.
    void Stretch();
    // Makes the rectangle `size` long along the axis, whatever the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in local units, relative to the pivot (x, y is its bottom-left corner).
    Rect rect() const;
    // The top-most canvas this object is under (itself included); null when none.
    Canvas* canvas() const;
    // The pivot in canvas units (origin at the canvas's bottom-left corner, y up).
    Vec2 CanvasPosition() const;
    void SetCanvasPosition(Vec2 canvasPoint);
    // On screen, in pixels (origin top-left, y down): the corners (bottom-left, top-left,
    // top-right, bottom-right of the rectangle) and their screen-aligned bounds.
    std::array<Vec2, 4> GetScreenCorners() const;
    Rect GetWorldRect() const;
    // A screen point in local units; false when the object is not on a canvas or has no area.
    bool ScreenPointToLocal(Vec2 screen, Vec2& local) const;

    // The layout of any transform under a canvas (with or without a RectTransform).
    // False, with the layout computed against an empty parent, when it is on no canvas.
    static bool ComputeNode(const Transform* transform, UiNode& out);
    // Lays out a child inside its parent's node.
    static void ApplyChild(UiNode& node, const Transform& child);
};

// A new interface object with a RectTransform, under a parent (in the parent's context,
// or the current one without a parent).
RectTransform* CreateUiObject(const std::string& name, Transform* parent);

}  // namespace Quillfen::Engine
