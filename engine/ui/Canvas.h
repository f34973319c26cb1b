#pragma once
#include <cstdint>

#include "engine/scene/Object.h"
#include "engine/ui/UiNode.h"

namespace Quillfen::Engine {

// The root of an interface drawn over the whole screen, after the world. Canvases
// draw in ascending sortingOrder (the later one is on top and is hit first); equal
// orders keep the order in which the canvases were made. A canvas under another
// canvas is an ordinary part of the outer one.
//
// Its rectangle is the screen, whatever its transform says; a CanvasScaler on the
// same object sets the size of a canvas unit (without one, a unit is a pixel).
// Making a canvas sets up the interface systems of its context (CanvasSystem,
// EventSystem).
class Canvas final : public Component {
public:
    // No Update or LateUpdate: the frame passes it by.
    Canvas() { frameHooks_ = false; }
    int sortingOrder = 0;

    float scaleFactor() const;  // pixels per canvas unit
    Vec2 size() const;          // the screen in canvas units
    bool isRootCanvas() const;  // no canvas above it
    uint64_t creationOrder() const { return creationOrder_; }

    // Canvas units (origin bottom-left, y up) <-> screen pixels (origin top-left, y down).
    Vec2 ScreenToCanvas(Vec2 screen) const;
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;

    // The layout of the canvas object itself: the whole screen about its pivot.
    UiNode RootNode() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t creationOrder_ = 0;
};

}  // namespace Quillfen::Engine
