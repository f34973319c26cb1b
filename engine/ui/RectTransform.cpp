/*
 * Works out layouts on demand and caches none of them. ComputeNode climbs from an object to its
 * top-most canvas, then comes back down, letting ApplyChild place each level inside the one above.
 * The getters read the node this gives; the setters change anchors, size delta or localPosition
 * and raise context().changed.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/scene/Context.h"
#include "engine/ui/Canvas.h"

namespace Quillfen::Engine {

Vec2 RectTransform::anchoredPosition() const { return transform()->localPosition; }

void RectTransform::SetAnchoredPosition(Vec2 position) {
    transform()->localPosition = position;
    context().changed = true;
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
    context().changed = true;
}

void RectTransform::Stretch() {
    // Raises the changed flag for the two writes below as well.
    SetAnchors({0, 0}, {1, 1});
    sizeDelta = {0, 0};
    transform()->localPosition = {0, 0};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Vec2 parentSize{0, 0};
    if (Transform* p = transform()->parent()) {
        UiNode parentNode;
        ComputeNode(p, parentNode);
        parentSize = {parentNode.rect.w, parentNode.rect.h};
    }
    if (axis == Axis::Horizontal) {
        // The size formula solved for sizeDelta: with anchors 0 to 1 in a parent 300 wide, a size
        // of 200 gives -100. Without a parent the size delta is the size itself.
        sizeDelta.x = size - parentSize.x * (anchorMax.x - anchorMin.x);
    } else {
        sizeDelta.y = size - parentSize.y * (anchorMax.y - anchorMin.y);
    }
    context().changed = true;
}

Rect RectTransform::rect() const {
    UiNode node;
    ComputeNode(transform(), node);
    return node.rect;
}

Canvas* RectTransform::canvas() const {
    Canvas* top = nullptr;
    // Does not stop at the first canvas: with nested canvases the outermost wins, as in
    // ComputeNode.
    for (const Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->GetComponent<Canvas>()) top = c;
    return top;
}

Vec2 RectTransform::CanvasPosition() const {
    UiNode node;
    ComputeNode(transform(), node);
    return node.toCanvas.Apply({0, 0});
}

void RectTransform::SetCanvasPosition(Vec2 canvasPoint) {
    Transform* parent = transform()->parent();
    UiNode parentNode;
    if (!parent || !ComputeNode(parent, parentNode)) return;
    Affine2 inverse;
    // A parent scaled to zero has no inverse; the object then stays where it is.
    if (!parentNode.toCanvas.Inverse(inverse)) return;
    // Move the pivot by the difference, measured in the parent's local units.
    const Vec2 now = inverse.Apply(CanvasPosition());
    const Vec2 wanted = inverse.Apply(canvasPoint);
    // Both points contain the same anchor point, so it cancels out and the anchors need not be
    // considered.
    transform()->localPosition += wanted - now;
    context().changed = true;
}

std::array<Vec2, 4> RectTransform::GetScreenCorners() const {
    UiNode node;
    ComputeNode(transform(), node);
    return node.ScreenCorners(node.rect);
}

Rect RectTransform::GetWorldRect() const {
    UiNode node;
    ComputeNode(transform(), node);
    return node.ScreenBounds(node.rect);
}

bool RectTransform::ScreenPointToLocal(Vec2 screen, Vec2& local) const {
    UiNode node;
    return ComputeNode(transform(), node) && node.ScreenToLocal(screen, local);
}

// `transform` must not be null. `out` is written even when the result is false, which rect() and
// others rely on when they ignore it.
bool RectTransform::ComputeNode(const Transform* transform, UiNode& out) {
    // The path from the object up to its top-most canvas: on the stack for any
    // ordinary depth, since layout asks this many times a frame.
    constexpr size_t kShallow = 32;
    const Transform* shallow[kShallow];
    std::vector<const Transform*> deep;
    size_t depth = 0;
    int root = -1;
    for (const Transform* t = transform; t; t = t->parent()) {
        // Overwritten by each canvas further up, so it ends as the index of the outermost one.
        if (t->GetComponent<Canvas>()) root = static_cast<int>(depth);
        if (depth < kShallow) {
            shallow[depth] = t;
        } else {
            // On the 33rd level the first 32 are copied over, so `deep` holds the whole path from
            // then on.
            if (deep.empty()) deep.assign(shallow, shallow + kShallow);
            deep.push_back(t);
        }
        ++depth;
    }
    const Transform* const* chain = deep.empty() ? shallow : deep.data();
    UiNode node;
    int first = static_cast<int>(depth) - 1;
    if (root >= 0) {
        node = chain[root]->GetComponent<Canvas>()->RootNode();
        // The canvas supplies its own node, so layout starts one level below it. For the canvas
        // object itself this is -1 and the loop does nothing.
        first = root - 1;
    } else {
        node.rect = {0, 0, 0, 0};
        ApplyChild(node, *chain[depth - 1]);
        first -= 1;
    }
    // Parents before children: each step needs the rectangle of the level above.
    for (int i = first; i >= 0; --i) ApplyChild(node, *chain[i]);
    out = node;
    return root >= 0;
}

void RectTransform::ApplyChild(UiNode& node, const Transform& child) {
    const RectTransform* rt = child.GetComponent<RectTransform>();
    const Vec2 aMin = rt ? rt->anchorMin : Vec2{0, 0};
    const Vec2 aMax = rt ? rt->anchorMax : Vec2{1, 1};
    const Vec2 piv = rt ? rt->pivot : Vec2{0.5f, 0.5f};
    const Vec2 delta = rt ? rt->sizeDelta : Vec2{0, 0};
    // A reference into the node being replaced: everything read from it must be read before
    // node.rect is assigned at the end.
    const Rect& pr = node.rect;
    const Vec2 minPt{pr.x + pr.w * aMin.x, pr.y + pr.h * aMin.y};
    const Vec2 maxPt{pr.x + pr.w * aMax.x, pr.y + pr.h * aMax.y};
    // In a 400x200 parent, stretched anchors with a delta of (-20, -20) give 380x180; a centred
    // pivot then makes the rectangle {-190, -90, 380, 180}.
    const Vec2 size = maxPt - minPt + delta;
    const Vec2 anchorPoint{minPt.x + (maxPt.x - minPt.x) * piv.x, minPt.y + (maxPt.y - minPt.y) * piv.y};
    // The child's own map applies first, then the parent's. Scale lives only in this map; the
    // rectangle stays unscaled.
    node.toCanvas =
        node.toCanvas * Affine2::TRS(anchorPoint + child.localPosition, child.localRotation, child.localScale);
    node.rect = {-piv.x * size.x, -piv.y * size.y, size.x, size.y};
}

RectTransform* CreateUiObject(const std::string& name, Transform* parent) {
    Context& ctx = parent ? parent->context() : Context::Current();
    return ctx.CreateObject(name, parent)->AddComponent<RectTransform>();
}

}  // namespace Quillfen::Engine
