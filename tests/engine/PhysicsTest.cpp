/*
 * Checks which collider a point query finds, and when a collider stops being found. Each test
 * places a few shapes in a fresh context and asks Physics2D at chosen points, mostly without
 * running a frame, so changes to position, scale or state must show in the very next query. Where
 * shapes overlap, the higher sorting order wins, and among equal orders the object created later.
 * Destroying takes two steps: Destroy marks the object or shape, and FlushDestroys carries it out.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Context.h"

using namespace Quillfen::Engine;

namespace {

// Returns the collider rather than the object, so a caller can go on to set its size or offset.
// Without a sprite the order argument is ignored.
template <class C>
C* Piece(Context& ctx, const char* name, Vec2 at, int order, bool withSprite = true) {
    GameObject* g = ctx.CreateObject(name);
    g->transform()->localPosition = at;
    if (withSprite) g->AddComponent<SpriteRenderer>()->sortingOrder = order;
    return g->AddComponent<C>();
}

// A miss gives the text "none" instead of null, so results can be compared as strings throughout.
// A hit returns a pointer into the object's own name, which is good only while that object exists.
const char* NameAt(Context& ctx, Vec2 p) {
    Collider2D* c = Physics2D::OverlapPoint(ctx, p);
    return c ? c->gameObject()->name.c_str() : "none";
}

}  // namespace

TEST(Physics, PointQueryReturnsTheTopMostCollider) {
    Context ctx;
    Piece<BoxCollider2D>(ctx, "background", {0, 0}, -1)->size = {10, 10};
    Piece<BoxCollider2D>(ctx, "tile", {0, 0}, 0);
    Piece<BoxCollider2D>(ctx, "ice", {1, 0}, 1);
    Piece<BoxCollider2D>(ctx, "tile2", {1, 0}, 0);  // created later, but below the ice
    Piece<BoxCollider2D>(ctx, "late", {2, 0}, 0);
    Piece<BoxCollider2D>(ctx, "later", {2, 0}, 0);           // same order: the one drawn later wins
    Piece<CircleCollider2D>(ctx, "bare", {0, 3}, 0, false);  // no sprite counts as order 0

    struct Case {
        Vec2 point;
        const char* expected;
    };
    // The background is 10 wide and centred on the origin, so it ends at x = 5 and the point at
    // 5.01 hits nothing. At {4, 4} it is the only shape, and at {0, 3.4} the bare circle's order 0
    // beats its -1.
    const Case cases[] = {
        {{0, 0}, "tile"},    {{0.5f, 0.5f}, "ice"},  {{1, 0}, "ice"},      {{2, 0}, "later"},
        {{0, 3.4f}, "bare"}, {{4, 4}, "background"}, {{5.01f, 0}, "none"},
    };
    for (const Case& c : cases) EXPECT_STREQ(NameAt(ctx, c.point), c.expected) << c.point.x << "," << c.point.y;

    // The full query lists the hits from the top down, here by orders 1, 0 and -1.
    const auto all = Physics2D::OverlapPointAll(ctx, {1, 0});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->gameObject()->name, "ice");
    EXPECT_EQ(all[1]->gameObject()->name, "tile2");
    EXPECT_EQ(all[2]->gameObject()->name, "background");
}

TEST(Physics, InactiveDisabledAndShrunkCollidersAreNotHit) {
    Context ctx;
    auto* under = Piece<BoxCollider2D>(ctx, "under", {0, 0}, 0);
    auto* over = Piece<BoxCollider2D>(ctx, "over", {0, 0}, 5);
    EXPECT_STREQ(NameAt(ctx, {0, 0}), "over");
    // Each way of switching the upper piece off is undone before the next is tried, so each has to
    // hide it by itself.
    over->gameObject()->SetActive(false);
    EXPECT_STREQ(NameAt(ctx, {0, 0}), "under");
    over->gameObject()->SetActive(true);
    over->SetEnabled(false);
    EXPECT_STREQ(NameAt(ctx, {0, 0}), "under");
    over->SetEnabled(true);
    // This one is not undone: the upper piece has to stay out of the way for the last check, which
    // expects no hit at all.
    over->transform()->localScale = {0, 0};  // a piece that shrank away
    EXPECT_STREQ(NameAt(ctx, {0, 0}), "under");

    GameObject* parent = ctx.CreateObject("parent");
    under->transform()->SetParent(parent->transform());
    // Only the parent is switched off; the lower piece's own state is untouched.
    parent->SetActive(false);
    EXPECT_STREQ(NameAt(ctx, {0, 0}), "none") << "inactive in the hierarchy";
}

TEST(Physics, CollidersFollowRotationScaleAndOffset) {
    Context ctx;
    auto* box = Piece<BoxCollider2D>(ctx, "box", {0, 0}, 0);
    box->size = {4, 1};
    // Half the size is 2 by 0.5, so the point is just inside. After a quarter turn the box reaches
    // only 0.5 sideways and the same point falls out.
    EXPECT_TRUE(box->OverlapPoint({1.9f, 0.4f}));
    box->transform()->localRotation = 90.0f;
    EXPECT_FALSE(box->OverlapPoint({1.9f, 0.4f})) << "turned upright";
    EXPECT_TRUE(box->OverlapPoint({0.4f, 1.9f}));
    box->transform()->localRotation = 45.0f;
    // At 45 degrees the long side runs along {1, 1}. Both points are about 1.84 from the centre:
    // the first along the long side, within 2, the second across it, well beyond 0.5.
    EXPECT_TRUE(box->OverlapPoint({1.3f, 1.3f}));
    EXPECT_FALSE(box->OverlapPoint({1.3f, -1.3f}));
    const Rect b = box->bounds();
    // The upright rectangle round the turned box is (4 + 1) / √2, about 3.54, wide.
    EXPECT_NEAR(b.w, 5.0f / std::sqrt(2.0f), 1e-3f);

    auto* circle = Piece<CircleCollider2D>(ctx, "circle", {10, 0}, 0);
    circle->offset = {1, 0};
    circle->transform()->localScale = {2, 0.5f};
    // The offset of 1 is doubled by the x scale, which puts the centre at 10 + 2 = 12.
    EXPECT_TRUE(circle->OverlapPoint({12 + 0.9f, 0})) << "offset scales with the object; radius by the larger axis";
    // The y scale is only 0.5, yet the circle reaches this far up, because its radius takes the x
    // scale of 2.
    EXPECT_TRUE(circle->OverlapPoint({12, 0.9f}));
    EXPECT_FALSE(circle->OverlapPoint({12, 1.1f}));

    // A query's own path (through the parent, with its quick test on distance first)
    // still finds a turned, stretched, shifted box right up to its corners.
    GameObject* parent = ctx.CreateObject("parent");
    parent->transform()->localPosition = {20, 0};
    parent->transform()->localScale = {2, 2};
    auto* far = ctx.CreateObject("far", parent->transform())->AddComponent<BoxCollider2D>();
    far->size = {4, 1};
    far->offset = {1, 0.5f};
    far->transform()->localPosition = {0.5f, -1};
    far->transform()->localScale = {1.5f, 0.5f};
    far->transform()->localRotation = 30;
    for (const Vec2 corner : {Vec2{1, 1}, Vec2{-1, 1}, Vec2{1, -1}, Vec2{-1, -1}}) {
        // The signs pick one of the four corners, measured from the middle of the box: {2, 0.5}
        // for {1, 1}.
        const Vec2 half{far->size.x / 2 * corner.x, far->size.y / 2 * corner.y};
        // The points are set in the box's own space and carried out through both transforms. For
        // {1, 1} the inner one is {2.98, 0.995} and the outer {3.04, 1.01}, either side of the
        // corner at {3, 1}.
        const Vec2 in = far->transform()->TransformPoint(far->offset + half * 0.99f);
        const Vec2 out = far->transform()->TransformPoint(far->offset + half * 1.02f);
        EXPECT_EQ(Physics2D::OverlapPoint(ctx, in), far) << corner.x << "," << corner.y;
        EXPECT_EQ(Physics2D::OverlapPoint(ctx, out), nullptr) << corner.x << "," << corner.y;
    }
}

// Only objects holding a shape are searched: one that gets its shape late still
// ranks by when it was created, and destroyed ones drop out.
TEST(Physics, ShapesAddedLaterRankByCreationAndDestroyedOnesDropOut) {
    Context ctx;
    GameObject* first = ctx.CreateObject("first");
    first->AddComponent<SpriteRenderer>();
    auto* second = Piece<BoxCollider2D>(ctx, "second", {0, 0}, 0);
    first->AddComponent<BoxCollider2D>();  // its shape comes after the second's
    EXPECT_STREQ(NameAt(ctx, {0, 0}), "second") << "the object made later is on top";
    EXPECT_EQ(Physics2D::OverlapPointAll(ctx, {0, 0}).size(), 2u);

    ctx.Destroy(second->gameObject());
    // Carries out the pending destroy now, without running a frame.
    ctx.FlushDestroys();
    EXPECT_STREQ(NameAt(ctx, {0, 0}), "first");
    Piece<CircleCollider2D>(ctx, "third", {0, 0}, 0);
    EXPECT_STREQ(NameAt(ctx, {0, 0}), "third");

    ctx.Destroy(first->GetComponent<BoxCollider2D>());  // the object stays, its shape goes
    ctx.FlushDestroys();
    ASSERT_EQ(Physics2D::OverlapPointAll(ctx, {0, 0}).size(), 1u);
    // The two are first and third: an object that lost its only shape stays in this list but gives
    // no hit.
    EXPECT_EQ(ctx.shapedObjects().size(), 2u);
}

TEST(Physics, AnObjectWithTwoShapesIsHitByEachAndByTheOneLeft) {
    Context ctx;
    GameObject* g = ctx.CreateObject("two");
    auto* left = g->AddComponent<BoxCollider2D>();
    left->offset = {-2, 0};
    auto* right = g->AddComponent<BoxCollider2D>();
    right->offset = {2, 0};
    // The result is compared with the collider itself, since both shapes belong to one object and
    // its name could not tell them apart.
    EXPECT_EQ(Physics2D::OverlapPoint(ctx, {-2, 0}), left);
    EXPECT_EQ(Physics2D::OverlapPoint(ctx, {2, 0}), right);

    ctx.Destroy(left);  // the first shape goes: the second is the object's only one
    // Asked before the flush on purpose: Destroy alone must already hide the shape.
    EXPECT_EQ(Physics2D::OverlapPoint(ctx, {-2, 0}), nullptr) << "a shape being destroyed is not hit";
    ctx.FlushDestroys();
    EXPECT_EQ(Physics2D::OverlapPoint(ctx, {-2, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint(ctx, {2, 0}), right);

    ctx.Destroy(right);
    ctx.FlushDestroys();
    EXPECT_EQ(Physics2D::OverlapPoint(ctx, {2, 0}), nullptr);
    // Sits at the object's centre, away from where the two boxes were, so a hit there can only
    // come from the new shape.
    auto* again = g->AddComponent<CircleCollider2D>();
    EXPECT_EQ(Physics2D::OverlapPoint(ctx, {0, 0}), again) << "a shape added later is the object's one";
}
