#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Context.h"

namespace Quillfen::Engine {

namespace {

bool Degenerate(Vec2 scale) { return std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f; }

struct Hit {
    Collider2D* collider;
    int order;
    size_t sequence;
};

// Point queries run for every tap: only the objects that have held a shape are
// looked at (in creation order, as all objects would be), and shapes are told
// apart by a flag.
// Siblings (a board's pieces) come one after another: what their parent makes of
// the point and whether it is active is worked out once for them.
template <class Visit>
void ForEachHit(Context& ctx, Vec2 world, Visit visit) {
    const auto& objects = ctx.shapedObjects();
    const Transform* parent = nullptr;
    bool parentActive = true, parentKnown = false, parentPlaced = false;
    Vec2 inParent = world, parentScale{1, 1};
    for (size_t i = 0; i < objects.size(); ++i) {
        GameObject* g = objects[i];
        if (g->isDestroyed() || !g->activeSelf()) continue;
        const Transform* p = g->transform()->parent();
        if (!parentKnown || p != parent) {
            parent = p;
            parentKnown = true;
            parentPlaced = false;
            parentActive = !p || p->gameObject()->activeInHierarchy();
        }
        if (!parentActive) continue;
        const SpriteRenderer* sr = nullptr;
        bool looked = false;
        auto test = [&](Collider2D* col) {
            // The object is active in the hierarchy: itself and its parent's line are.
            if (!col->enabled() || col->isDestroyedComponent()) return;
            if (!parentPlaced) {
                inParent = p ? p->InverseTransformPoint(world) : world;
                parentScale = p ? p->lossyScale() : Vec2{1, 1};
                parentPlaced = true;
            }
            if (!col->OverlapPoint(world, inParent, parentScale)) return;
            if (!looked) {
                sr = g->GetComponent<SpriteRenderer>();
                looked = true;
            }
            visit(Hit{col, sr ? sr->sortingOrder : 0, i});
        };
        if (Component* sole = g->soleCollider()) {
            // The usual case (a piece): its one collider, without visiting its other components.
            test(static_cast<Collider2D*>(sole));
            continue;
        }
        for (const auto& c : g->components())
            if (c->isCollider2D()) test(static_cast<Collider2D*>(c.get()));
    }
}

bool Above(const Hit& a, const Hit& b) { return a.order != b.order ? a.order > b.order : a.sequence > b.sequence; }

}  // namespace

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
    if (Degenerate(transform()->lossyScale())) return false;
    const Vec2 local = transform()->InverseTransformPoint(world) - offset;
    return std::fabs(local.x) <= size.x * 0.5f && std::fabs(local.y) <= size.y * 0.5f;
}

bool BoxCollider2D::OverlapPoint(Vec2 /*world*/, Vec2 inParent, Vec2 parentScale) const {
    const Transform* t = transform();
    if (Degenerate({parentScale.x * t->localScale.x, parentScale.y * t->localScale.y})) return false;
    // Far outside the circle round the box (with room to spare for rounding): no
    // rotation to undo. A board's pieces are asked one after another, and all but
    // one are far away.
    const Vec2 d = inParent - t->localPosition;
    const float reach = (std::fabs(offset.x) + std::fabs(offset.y) + std::fabs(size.x) + std::fabs(size.y)) *
                        std::max(std::fabs(t->localScale.x), std::fabs(t->localScale.y));
    if (std::fabs(d.x) > reach * 1.01f + 1e-4f || std::fabs(d.y) > reach * 1.01f + 1e-4f) return false;
    const Vec2 local = t->InverseTransformFromParent(inParent) - offset;
    return std::fabs(local.x) <= size.x * 0.5f && std::fabs(local.y) <= size.y * 0.5f;
}

Rect BoxCollider2D::bounds() const {
    const Vec2 half = size * 0.5f;
    return transform()->WorldBounds(offset - half, offset + half);
}

bool CircleCollider2D::OverlapPoint(Vec2 world) const {
    const Vec2 scale = transform()->lossyScale();
    if (Degenerate(scale)) return false;
    const float r = radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
    return Distance(world, transform()->TransformPoint(offset)) <= r;
}

Rect CircleCollider2D::bounds() const {
    const Vec2 scale = transform()->lossyScale();
    const float r = radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
    const Vec2 c = transform()->TransformPoint(offset);
    return {c.x - r, c.y - r, 2 * r, 2 * r};
}

Collider2D* Physics2D::OverlapPoint(Context& ctx, Vec2 world) {
    Hit best{nullptr, 0, 0};
    ForEachHit(ctx, world, [&](const Hit& h) {
        if (!best.collider || Above(h, best)) best = h;
    });
    return best.collider;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Context& ctx, Vec2 world) {
    std::vector<Hit> hits;
    ForEachHit(ctx, world, [&](const Hit& h) { hits.push_back(h); });
    std::stable_sort(hits.begin(), hits.end(), Above);
    std::vector<Collider2D*> out;
    out.reserve(hits.size());
    for (const Hit& h : hits) out.push_back(h.collider);
    return out;
}

}  // namespace Quillfen::Engine
