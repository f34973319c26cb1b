#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/Context.h"
#include "engine/ui/UiNode.h"

namespace Quillfen::Engine {

class Canvas;
class Graphic;

// Keeps the canvases of a context, walks them in drawing order and adds their
// draw items after the world's. Drawing order: canvases by ascending sortingOrder
// (then creation order); in a canvas, a parent before its children and children in
// sibling order. Inactive objects and disabled graphics are skipped; canvas groups
// multiply their alpha into the graphics below them; masks clip their children.
class CanvasSystem final : public EngineSystem {
public:
    explicit CanvasSystem(Context& ctx) : ctx_(ctx) {}

    // The context's canvas system, added on first use.
    static CanvasSystem& Get(Context& ctx);

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    uint64_t NextCreationOrder() { return ++creationCounter_; }

    // Enabled root canvases in drawing order.
    std::vector<Canvas*> SortedCanvases() const;

    // Calls `visit` for every enabled graphic in drawing order, with its layout.
    void Walk(const std::function<void(const Graphic&, const UiNode&)>& visit) const;

    struct RaycastTarget {
        const Graphic* graphic;
        UiNode node;
    };
    // Graphics the pointer can hit, in drawing order (the top-most last).
    std::vector<RaycastTarget> RaycastTargets() const;

    void CollectDraw(DrawList& out) override;

private:
    void Visit(const Transform& t, UiNode node, bool isRoot,
               const std::function<void(const Graphic&, const UiNode&)>& visit) const;

    Context& ctx_;
    std::vector<Handle<Canvas>> canvases_;
    uint64_t creationCounter_ = 0;
};

}  // namespace Quillfen::Engine
