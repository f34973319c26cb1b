/*
 * Checks that a scaled canvas and its tree of rectangles come out as the right canvas sizes,
 * screen rectangles and draw items. All but the scaler test share a fixture that owns the Context,
 * makes one root canvas and has short builders for boxes and image panels. Anchors, scale,
 * rotation, alpha and clipping pass from parent to child, so most expected figures follow from the
 * chain above an object. Canvas positions are in canvas units with y up, while world rectangles
 * and draw items are in pixels with y down; an expected y is therefore (1920 - top edge) / 2.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/Context.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace Quillfen::Engine;

namespace {

// The checks are non-fatal, so a bad rectangle reports every side that is off, each labelled with
// `what`. The tolerance leaves room for float rounding in the scale and rotation steps.
void ExpectRectNear(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
    EXPECT_NEAR(actual.w, expected.w, 1e-3) << what;
    EXPECT_NEAR(actual.h, expected.h, 1e-3) << what;
}

// A 540x960 screen with the 1080x1920 reference canvas: one canvas unit is half a pixel.
struct UiLayout : ::testing::Test {
    Context ctx;
    Canvas* canvas = nullptr;

    // The screen has the shape of the reference, so width and height give the same ratio, 540 /
    // 1080 = 960 / 1920 = 0.5, and the scaler's match cannot change the factor.
    UiLayout() {
        ctx.screenWidth = 540;
        ctx.screenHeight = 960;
        canvas = MakeCanvas("Canvas", 0);
    }
    // The object gets no parent, so each call makes a separate root canvas with its own scaler.
    // Tests only borrow the returned pointer, as the object is created through ctx.
    Canvas* MakeCanvas(const std::string& name, int order) {
        GameObject* go = ctx.CreateObject(name);
        go->AddComponent<CanvasScaler>();
        auto* c = go->AddComponent<Canvas>();
        c->sortingOrder = order;
        return c;
    }
    // Anchors and pivot stay as CreateUiObject leaves them, in the middle, so a box with the
    // default position is centred on its parent. The size is in canvas units.
    RectTransform* Box(Transform* parent, const std::string& name, Vec2 size, Vec2 position = {}) {
        RectTransform* rt = CreateUiObject(name, parent);
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(position);
        return rt;
    }
    Image* Panel(Transform* parent, const std::string& name, Vec2 size, Color color = Color::White()) {
        auto* img = Box(parent, name, size)->gameObject()->AddComponent<Image>();
        img->color = color;
        return img;
    }
    // Starts from an empty list on each call, so a test can change an object and draw again to see
    // the effect. Items come in painting order, the rearmost first.
    DrawList Draw() {
        DrawList list;
        ctx.GetSystem<CanvasSystem>()->CollectDraw(list);
        return list;
    }
};

}  // namespace

TEST(UiScaler, ScaleFactorAndCanvasSizeFollowTheMatch) {
    struct Case {
        float w, h, match, scale, canvasW, canvasH;
    };
    // The scale is (w / 1080)^(1 - match) x (h / 1920)^match, and the canvas size is the screen
    // divided by it. For 1080x2400 at 0.5 the ratios are 1 and 1.25, so the scale is sqrt(1.25) =
    // 1.118 and the width 1080 / 1.118 = 966. An empty screen has to give 1, since a scale of 0
    // could not be divided by.
    const Case cases[] = {
        {1080, 1920, 0.0f, 1.0f, 1080, 1920},            // the reference screen
        {540, 960, 0.5f, 0.5f, 1080, 1920},              // same shape, any match
        {1080, 2400, 0.0f, 1.0f, 1080, 2400},            // a taller phone keeping its width
        {1080, 2400, 1.0f, 1.25f, 864, 1920},            // ... or its height
        {1080, 2400, 0.5f, 1.118034f, 966.0f, 2146.6f},  // the geometric mean of both
        {1920, 1080, 0.5f, 1.0f, 1920, 1080},            // landscape: the two ratios cancel
        {720, 1280, 1.0f, 0.666667f, 1080, 1920},
        {720, 1280, 3.0f, 0.666667f, 1080, 1920},  // the match is clamped to 1
        {0, 0, 0.5f, 1.0f, 0, 0},                  // no screen yet
    };
    for (const Case& c : cases) {
        Context ctx;
        ctx.screenWidth = static_cast<int>(c.w);
        ctx.screenHeight = static_cast<int>(c.h);
        GameObject* go = ctx.CreateObject("Canvas");
        go->AddComponent<CanvasScaler>()->matchWidthOrHeight = c.match;
        auto* canvas = go->AddComponent<Canvas>();
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " m=" + std::to_string(c.match);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4) << what;
        // The sizes get a wider tolerance than the scale because the table rounds them to a tenth:
        // 965.98 is written as 966.0.
        EXPECT_NEAR(canvas->size().x, c.canvasW, 0.1) << what;
        EXPECT_NEAR(canvas->size().y, c.canvasH, 0.1) << what;
    }
}

TEST_F(UiLayout, AnchorsPivotsAndSizeDeltaPlaceTheRectangle) {
    // Parent: 400x200 in the middle of the canvas = canvas x 340..740, y 860..1060.
    RectTransform* parent = Box(canvas->transform(), "Parent", {400, 200});
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
        Rect screen;  // pixels, y down
    };
    // Worked for the first case: the parent's centre (540, 960) plus (10, 20) is (550, 980), so
    // the box spans x 500..600 and y 955..1005. In pixels that is x 500 / 2 = 250 and y (1920 -
    // 1005) / 2 = 457.5. When stretched, sizeDelta is added to the parent's span: 400 - 20 = 380
    // units, or 190 pixels wide.
    const Case cases[] = {
        {"point, centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, 20}, {250, 457.5f, 50, 25}},
        {"stretched, inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {175, 440, 190, 80}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {50, 50}, {5, -5}, {172.5f, 432.5f, 25, 25}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 30}, {0, 0}, {170, 430, 200, 15}},
        {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {60, 40}, {-10, 10}, {335, 505, 30, 20}},
    };
    for (const Case& c : cases) {
        RectTransform* rt = Box(parent->transform(), c.name, c.sizeDelta, c.position);
        // The position and sizeDelta given to Box keep their numbers when the anchors move; they
        // are then measured from the new anchors. That is why (5, -5) lands just inside the
        // parent's top-left corner.
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->pivot = c.pivot;
        ExpectRectNear(rt->GetWorldRect(), c.screen, c.name);
        // With pivot (0, 1) and a width of 50 the local x is 0; with a centred pivot and a width
        // of 100 it is -50.
        const Rect local = rt->rect();
        EXPECT_NEAR(local.x, -c.pivot.x * local.w, 1e-3) << c.name << ": the local rect is about the pivot";
        EXPECT_NEAR(local.w, c.screen.w * 2, 1e-3) << c.name << ": local units are canvas units";
    }
}

TEST_F(UiLayout, ParentScaleAndRotationApplyAboutThePivot) {
    RectTransform* parent = Box(canvas->transform(), "Parent", {400, 200});
    // The offset of 50 shows whether the parent's transform moves the child as well as resizing or
    // turning it; a child at the centre would stay put.
    RectTransform* child = Box(parent->transform(), "Child", {100, 50}, {50, 0});

    parent->transform()->localScale = {2, 2};
    // Canvas centre (540, 960) + 2 * (50, 0); 200x100 canvas units.
    ExpectRectNear(child->GetWorldRect(), {270, 455, 100, 50}, "scaled parent");
    EXPECT_NEAR(child->CanvasPosition().x, 640, 1e-3);

    // The scale goes back to 1 first, so that the next figures show the rotation alone.
    parent->transform()->localScale = {1, 1};
    parent->transform()->localRotation = 90;
    // The child swings to straight above the centre and stands upright: 50 wide, 100 tall.
    ExpectRectNear(child->GetWorldRect(), {257.5f, 430, 25, 50}, "rotated parent");

    // Moving to a canvas point and back through the rotated parent.
    child->SetCanvasPosition({600, 900});
    // Seen from the parent's centre the target is (60, -60) on the canvas, which is (-60, -60)
    // along the axes turned by 90 degrees. A conversion that skipped the rotation would end up
    // elsewhere.
    EXPECT_NEAR(child->CanvasPosition().x, 600, 1e-3);
    EXPECT_NEAR(child->CanvasPosition().y, 900, 1e-3);
}

TEST_F(UiLayout, SetSizeWithCurrentAnchorsAndStretch) {
    RectTransform* parent = Box(canvas->transform(), "Parent", {400, 200});
    RectTransform* child = Box(parent->transform(), "Child", {10, 10});
    child->Stretch();
    EXPECT_EQ(child->rect().w, 400);
    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 50);
    // Stretched anchors already span the parent's 400 units, so a width of 100 needs a sizeDelta
    // of 100 - 400 = -300. The anchors stay stretched, so the parent's later 600 gives 600 - 300 =
    // 300.
    EXPECT_EQ(child->sizeDelta.x, -300);
    EXPECT_EQ(child->rect().w, 100);
    EXPECT_EQ(child->rect().h, 50);
    parent->sizeDelta = {600, 200};
    EXPECT_EQ(child->rect().w, 300) << "the size follows the stretched anchors";
}

TEST_F(UiLayout, DrawOrderFollowsCanvasesThenHierarchy) {
    Canvas* overlay = MakeCanvas("Overlay", 5);  // made later but ordered above
    // This puts the fixture's canvas above the overlay, so the order must come from sortingOrder
    // and not from which canvas was made first.
    canvas->sortingOrder = 10;
    Panel(overlay->transform(), "O", {10, 10});
    Image* a = Panel(canvas->transform(), "A", {10, 10});
    Panel(a->transform(), "A1", {10, 10});
    Panel(a->transform(), "A2", {10, 10});
    Panel(canvas->transform(), "B", {10, 10});
    Image* hidden = Panel(canvas->transform(), "Hidden", {10, 10});
    Panel(hidden->transform(), "HiddenChild", {10, 10});
    hidden->gameObject()->SetActive(false);
    Panel(canvas->transform(), "Disabled", {10, 10})->SetEnabled(false);
    Panel(canvas->transform(), "Invisible", {10, 10}, Color::Clear());

    // Tag each panel by its x position to read the order back.
    float x = 0;
    // Parents come before their children in this list because moving A drags A1 and A2 along; each
    // child is then set to its own place. The skipped names do not advance x, while Disabled and
    // Invisible do get positions (600 and 700), so they would show up in the result if they were
    // drawn.
    for (const char* name : {"O", "A", "A1", "A2", "B", "Hidden", "HiddenChild", "Disabled", "Invisible"}) {
        RectTransform* rt = ctx.Find(name) ? ctx.Find(name)->GetComponent<RectTransform>() : nullptr;
        if (!rt) continue;  // inactive objects are not found
        rt->SetCanvasPosition({x += 100, 100});
    }
    std::vector<float> order;
    // Item centres are in pixels, so doubling them gives back the canvas x used as the tag.
    for (const DrawItem& item : Draw()) order.push_back(std::round(item.dst.Center().x * 2));
    EXPECT_EQ(order, (std::vector<float>{100, 200, 300, 400, 500}));

    overlay->sortingOrder = 20;
    EXPECT_EQ(std::round(Draw().back().dst.Center().x * 2), 100) << "the higher order now draws last";
}

TEST_F(UiLayout, ItemsCarryPixelsColoursAlphaAndClip) {
    RectTransform* popup = Box(canvas->transform(), "Popup", {800, 600});
    popup->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    // A second group inside the first, so the items below pass through both alphas: 0.5 x 0.5 =
    // 0.25.
    RectTransform* inner = Box(popup->transform(), "Inner", {800, 600});
    inner->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    inner->gameObject()->AddComponent<RectMask>();

    // Wider than both the mask and the screen, to show that the mask travels as a clip rectangle
    // and leaves the item's own rectangle uncut.
    Panel(inner->transform(), "Dark", {2000, 100}, Color(0, 0, 0, 0.8f));
    auto* bar = Box(inner->transform(), "Bar", {400, 40})->gameObject()->AddComponent<Image>();
    bar->sprite = "ProgressBar";
    bar->type = Image::Type::Filled;
    bar->fillAmount = 0.49f;
    auto* label = Box(inner->transform(), "Label", {400, 100})->gameObject()->AddComponent<Text>();
    label->text = "Moves";
    label->fontSize = 60;
    label->outlineWidth = 4;
    label->outlineColor = Color::Hex(0x331100);
    label->alignment = TextAlign::UpperLeft;
    label->transform()->localScale = {2, 2};

    const DrawList items = Draw();
    // Fatal, because the lines below index the list. Popup and Inner have no graphic and add no
    // items.
    ASSERT_EQ(items.size(), 3u);
    // The 800x600 box centred on (540, 960) spans x 140..940 and y 660..1260, so its pixel corner
    // is (140 / 2, (1920 - 1260) / 2) = (70, 330).
    const Rect clip{70, 330, 400, 300};  // the inner rectangle on screen

    EXPECT_EQ(items[0].kind, DrawItem::Kind::Rect) << "an image without a sprite is a solid rectangle";
    ExpectRectNear(items[0].dst, {-230, 455, 1000, 50}, "panel");
    EXPECT_NEAR(items[0].color.a, 0.8f * 0.25f, 1e-6) << "nested groups multiply their alpha";
    EXPECT_TRUE(items[0].hasClip);
    ExpectRectNear(items[0].clip, clip, "clip");

    EXPECT_EQ(items[1].kind, DrawItem::Kind::Sprite);
    EXPECT_EQ(items[1].sprite, "ProgressBar");
    EXPECT_EQ(items[1].fill, FillMethod::Horizontal);
    // A filled image with a sprite hands its fraction on to the draw item; the next test shows
    // that one without a sprite has its rectangle shortened instead.
    EXPECT_FLOAT_EQ(items[1].fillAmount, 0.49f);

    EXPECT_EQ(items[2].kind, DrawItem::Kind::Text);
    EXPECT_EQ(items[2].text, "Moves");
    EXPECT_FLOAT_EQ(items[2].fontPx, 60.0f) << "60 units x scale 2 x half a pixel per unit";
    // The outline scales as the font does: 4 units x 2 x 0.5 = 4 pixels.
    EXPECT_FLOAT_EQ(items[2].outlinePx, 4.0f);
    EXPECT_FLOAT_EQ(items[2].color.a, 0.25f) << "the groups' alpha fades the text";
    EXPECT_FLOAT_EQ(items[2].outlineColor.a, 1.0f) << "and its outline with it, as it is copied (not twice)";
    EXPECT_EQ(items[2].align, TextAlign::UpperLeft);
    ExpectRectNear(items[2].dst, {70, 430, 400, 100}, "scaled text");
}

TEST_F(UiLayout, RotatedItemsTurnAboutThePivotAndPlainBarsShrink) {
    Image* needle = Panel(canvas->transform(), "Needle", {200, 40});
    RectTransform* rt = needle->rectTransform();
    // The anchored position places the pivot, so moving the pivot to the left edge puts that edge
    // on the canvas centre: x runs from 540, or 270 pixels.
    rt->pivot = {0, 0.5f};
    rt->transform()->localRotation = 30;
    const DrawItem item = Draw().at(0);
    // The item keeps the rectangle as it is before turning and carries angle and pivot separately,
    // so whoever draws it has to apply the rotation.
    ExpectRectNear(item.dst, {270, 470, 100, 20}, "unrotated rectangle");
    EXPECT_FLOAT_EQ(item.rotation, 30);
    EXPECT_FLOAT_EQ(item.pivot.x, 0);
    EXPECT_FLOAT_EQ(item.pivot.y, 0.5f);

    rt->transform()->localRotation = 0;
    needle->type = Image::Type::Filled;
    needle->fillMethod = FillMethod::Vertical;
    needle->fillOrigin = 1;  // from the top
    needle->fillAmount = 0.25f;
    // A quarter of 20 pixels is 5, and y stays at 470 because the top edge is the fixed one.
    ExpectRectNear(Draw().at(0).dst, {270, 470, 100, 5}, "a quarter from the top");
    needle->fillAmount = 0;
    // An empty bar gives no item at all, not one of zero height.
    EXPECT_TRUE(Draw().empty());
}

TEST_F(UiLayout, NativeSizeAndPreserveAspectUseTheSpriteSize) {
    ctx.assets.SetRoot(QUILLFEN_TEST_ASSETS);
    Image* icon = Panel(canvas->transform(), "Icon", {300, 100});
    icon->sprite = "Arrow_Down";  // a 128x128 drawing
    icon->preserveAspect = true;
    // The square is limited by the shorter side: 100 units, or 50 pixels. Centred on 540 it starts
    // at 490 units, which is pixel 245.
    ExpectRectNear(Draw().at(0).dst, {245, 455, 50, 50}, "square sprite centred in a wide rectangle");
    icon->SetNativeSize();
    EXPECT_EQ(icon->rectTransform()->rect().w, 128);
    EXPECT_EQ(icon->rectTransform()->rect().h, 128);
}
