/*
 * Checks how the camera converts between pixels and world units, and which camera the context
 * treats as the main one. Conversions depend on the camera's size and transform and on the screen
 * size held by the context, so the first test changes these in turn and its later expectations
 * build on the earlier moves.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/scene/Context.h"

using namespace Quillfen::Engine;

namespace {

// Allows a thousandth of a unit or pixel, for rounding in the float conversions.
void ExpectNear(Vec2 a, Vec2 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
}

}  // namespace

TEST(RenderCamera, ScreenAndWorldPointsMapBothWays) {
    Context ctx;
    ctx.screenWidth = 540;
    ctx.screenHeight = 960;
    GameObject* g = ctx.CreateObject("Main Camera");
    auto* cam = g->AddComponent<Camera>();
    cam->orthographicSize = 8.0f;  // 16 units tall, 9 wide; 60 px per unit
    EXPECT_EQ(ctx.mainCamera, cam);
    EXPECT_FLOAT_EQ(cam->PixelsPerUnit(), 60.0f);

    struct Case {
        const char* what;
        Vec2 screen, world;
    };
    // Screen y grows downwards and world y upwards. The point {330, 420} lies 60 px right of and
    // 60 px above the centre {270, 480}, hence {1, 1}.
    const Case edges[] = {
        {"centre", {270, 480}, {0, 0}},
        {"top-left corner", {0, 0}, {-4.5f, 8}},
        {"bottom-right corner", {540, 960}, {4.5f, -8}},
        {"top edge middle", {270, 0}, {0, 8}},
        {"one unit right and up", {330, 420}, {1, 1}},
    };
    for (const Case& c : edges) {
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world, c.what);
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, c.what);
    }

    g->transform()->localPosition = {10, -3};
    ExpectNear(cam->ScreenToWorldPoint({270, 480}), {10, -3}, "a moved camera looks at its position");
    g->transform()->localRotation = 90.0f;
    ExpectNear(cam->ScreenToWorldPoint({330, 480}), {10, -2}, "a turned camera: screen right is world up");
    for (Vec2 p : {Vec2{0, 0}, Vec2{123.5f, 77}, Vec2{540, 960}})
        ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(p)), p, "round trip");

    ctx.screenWidth = 1080;
    ctx.screenHeight = 1920;
    // The scale is now 1920 / 16 = 120 px per unit. The point is 540 px right of the centre, or
    // 4.5 units, which the turned camera maps to world up.
    ExpectNear(cam->ScreenToWorldPoint({1080, 960}), {10, -3 + 4.5f}, "the screen size comes from the context");
    const Rect view = cam->ViewRect();
    EXPECT_NEAR(view.h, 16.0f, 1e-4f);
    EXPECT_NEAR(view.w, 9.0f, 1e-4f);
}

TEST(RenderCamera, TheEnabledCameraIsTheMainOne) {
    Context ctx;
    auto* a = ctx.CreateObject("a")->AddComponent<Camera>();
    auto* b = ctx.CreateObject("b")->AddComponent<Camera>();
    EXPECT_EQ(ctx.mainCamera, b) << "the last one enabled";
    b->SetEnabled(false);
    EXPECT_EQ(ctx.mainCamera, a) << "another enabled camera takes over";
    // Switching off the object counts like disabling its camera, and with b disabled too there is
    // no main camera left.
    a->gameObject()->SetActive(false);
    EXPECT_EQ(ctx.mainCamera, nullptr);
    b->SetEnabled(true);
    EXPECT_EQ(ctx.mainCamera, b);
    ctx.Destroy(b->gameObject());
    // Destroyed objects are removed in this flush, after which the context must not keep a pointer
    // to the camera.
    ctx.FlushDestroys();
    EXPECT_EQ(ctx.mainCamera, nullptr);
}
