/*
 * Checks how keys move the keyboard focus and press what holds it, and what reduced motion changes
 * in popups, flashes and particle bursts. The focus tests build a small canvas in code, send one
 * key per frame through the context's input, then read the focus from its EventSystem and the
 * presses from counters in the fixture. A rule runs through them: a key that arrives while no
 * focus is shown only brings it up, so it takes another key to move or press. The reduced motion
 * test plays the same scene twice, with the setting off and then on.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/motion/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Context.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/IKeyboardFocusHandler.h"

using namespace Quillfen::Engine;

namespace {

constexpr float kFrame = 1 / 60.0f;

// A 540x960 screen with the 1080x1920 reference canvas; positions are canvas units
// from the centre.
struct KeyboardFocus : ::testing::Test {
    Context ctx;
    Transform* root = nullptr;
    int clicks[4] = {0, 0, 0, 0};

    KeyboardFocus() {
        GameObject* go = ctx.CreateObject("Canvas");
        go->AddComponent<CanvasScaler>();
        go->AddComponent<Canvas>();
        root = go->transform();
    }
    // The click listener keeps a reference to count, not a copy, so the counter has to live as
    // long as the button can be pressed. The tests pass a separate element of clicks for each
    // button, which lets them tell which one was pressed.
    Button* MakeButton(Transform* parent, const std::string& name, Vec2 position, int& count) {
        RectTransform* rt = CreateUiObject(name, parent);
        rt->sizeDelta = {300, 150};
        rt->SetAnchoredPosition(position);
        rt->gameObject()->AddComponent<Image>();
        auto* b = rt->gameObject()->AddComponent<Button>();
        b->onClick.AddListener([&count] { ++count; });
        return b;
    }
    // Injecting alone changes nothing a test can read; the frame run right after it lets the event
    // system act on the key, so the focus and the counters are up to date on return. The name must
    // be one NavKeyFromName knows, because its result is dereferenced at once.
    void Key(const char* name) {
        ctx.input.InjectNavKey(*Input::NavKeyFromName(name));
        ctx.Step(kFrame);
    }
    Component* Focused() { return EventSystem::Get(ctx).focused(); }
};

// A board-like handler that counts what it is asked.
struct Grid : Component, IKeyboardFocusHandler {
    // A test clears this to make CanTakeFocus refuse, as a board would while it is busy.
    bool open = true;
    int x = 0, submits = 0;
    bool CanTakeFocus() const override { return open; }
    // True means the key was used up by a move inside the grid. Only Right does so, and only until
    // x reaches 2: from 0, the first two calls give 1 and 2, and a third returns false and leaves
    // x alone.
    bool OnNavigate(NavKey d) override {
        if (d != NavKey::Right || x >= 2) return false;
        ++x;
        return true;
    }
    void OnSubmit() override { ++submits; }
};

}  // namespace

TEST_F(KeyboardFocus, KeysWalkAndPressTheReachableButtons) {
    // A and B share the upper row and C sits below, so reading order is A, B, C.
    Button* a = MakeButton(root, "A", {-200, 300}, clicks[0]);
    Button* b = MakeButton(root, "B", {200, 300}, clicks[1]);
    Button* c = MakeButton(root, "C", {0, -300}, clicks[2]);
    ctx.Step(kFrame);

    Key("Tab");
    EXPECT_EQ(Focused(), a) << "the first key shows the focus on the first button in reading order";
    EXPECT_TRUE(EventSystem::Get(ctx).ShowsFocus(a));
    Key("Tab");
    EXPECT_EQ(Focused(), b);
    Key("Tab");
    EXPECT_EQ(Focused(), c);
    Key("Tab");
    EXPECT_EQ(Focused(), a) << "Tab wraps";
    Key("Shift+Tab");
    EXPECT_EQ(Focused(), c);
    // A and B are equally far from C, 600 up and 200 to either side, so the test accepts either
    // one. Right then leads to B in both cases: from A it moves there, from B it finds nothing
    // further.
    Key("Up");
    EXPECT_TRUE(Focused() == a || Focused() == b) << "up from the lower button";
    Key("Right");
    EXPECT_EQ(Focused(), b);
    Key("Right");
    EXPECT_EQ(Focused(), b) << "nothing further right";
    Key("Return");
    Key("Space");
    EXPECT_EQ(clicks[1], 2) << "Enter and Space press the focused button as a click does";
    EXPECT_EQ(clicks[0] + clicks[2], 0);

    // The ring is drawn while the keys are in use and hides while the mouse is.
    DrawList withRing;
    // The pointer is the only thing that moves between the two builds, so the difference in list
    // size is the ring alone: 2 frames of 4 sides make 8 items.
    DrawListBuilder().Build(ctx, withRing);
    ctx.input.InjectMove({5, 5});
    ctx.Step(kFrame);
    EXPECT_FALSE(EventSystem::Get(ctx).ShowsFocus(b));
    DrawList withoutRing;
    DrawListBuilder().Build(ctx, withoutRing);
    EXPECT_EQ(withRing.size(), withoutRing.size() + 8) << "two frames of four sides";
    Key("Return");
    EXPECT_EQ(clicks[1], 2) << "after the mouse, the first key only shows the focus again";
    EXPECT_TRUE(EventSystem::Get(ctx).ShowsFocus(b));

    // A switched-off button is skipped.
    a->interactable = false;
    // The focus is on B here. Tab goes to C, and the next one wraps past A, which would be first
    // in reading order, back to B.
    Key("Tab");
    EXPECT_EQ(Focused(), c);
    Key("Tab");
    EXPECT_EQ(Focused(), b);
}

TEST_F(KeyboardFocus, APopupOverThePanelOwnsTheKeysUntilItCloses) {
    MakeButton(root, "Under", {0, 300}, clicks[0]);
    ctx.Step(kFrame);
    // Gives the focus to the only button before the popup opens, so that the popup has a focus to
    // take away.
    Key("Down");
    ASSERT_NE(Focused(), nullptr);

    // A popup: a full-screen panel, then its buttons on top.
    RectTransform* panel = CreateUiObject("Panel", root);
    // Anchors at opposite corners with no extra size stretch the panel over the whole root, so it
    // covers the button below it.
    panel->SetAnchors({0, 0}, {1, 1});
    panel->sizeDelta = {0, 0};
    panel->gameObject()->AddComponent<Image>()->color = Color::Black().WithAlpha(0.5f);
    // Made after the panel under the same root, so it lies above it and its buttons stay within
    // reach.
    RectTransform* popup = CreateUiObject("Popup", root);
    popup->sizeDelta = {800, 800};
    Button* ok = MakeButton(popup->transform(), "Ok", {-150, -200}, clicks[1]);
    Button* close = MakeButton(popup->transform(), "Close", {150, -200}, clicks[2]);
    ctx.Step(kFrame);
    EXPECT_EQ(EventSystem::Get(ctx).FocusableButtons().size(), 2u) << "the button under the panel is out of reach";
    Key("Right");
    EXPECT_EQ(Focused(), ok) << "the lost focus comes back on the popup's first button";
    Key("Right");
    EXPECT_EQ(Focused(), close);
    Key("Return");
    EXPECT_EQ(clicks[2], 1);
    EXPECT_EQ(clicks[0], 0);

    // The focused Close button goes with the popup, so the Return that follows finds the focus
    // lost and may only show it again.
    ctx.Destroy(panel->gameObject());
    ctx.Destroy(popup->gameObject());
    ctx.Step(kFrame);
    Key("Return");
    EXPECT_EQ(Focused()->gameObject()->name, "Under") << "closed: the focus goes back to what is left";
    EXPECT_EQ(clicks[0], 0) << "without pressing it";
}

// A popup's main button sits low, under its title and its close button: the first key
// goes there, and goes there again when the focus is lost; a default out of reach or
// switched off gives way to reading order.
TEST_F(KeyboardFocus, TheFirstKeyGoesToTheDefaultButtonWithinReach) {
    // Reading order here is Close, Other, Main. Without the default flag the first key would land
    // on Close, so reaching Main proves the flag is what counts.
    Button* close = MakeButton(root, "Close", {300, 700}, clicks[0]);
    Button* other = MakeButton(root, "Other", {-300, 0}, clicks[1]);
    Button* main = MakeButton(root, "Main", {0, -600}, clicks[2]);
    main->defaultFocus = true;
    ctx.Step(kFrame);
    Key("Tab");
    EXPECT_EQ(Focused(), main);
    EXPECT_EQ(clicks[2], 0) << "shown, not pressed";
    // Main is last in reading order, so Tab wraps round to Close.
    Key("Tab");
    EXPECT_EQ(Focused(), close) << "Tab goes on in reading order";

    close->interactable = false;  // the focus is lost
    Key("Down");
    EXPECT_EQ(Focused(), main);
    // Close is still switched off as well, which leaves Other as the only button that can take the
    // focus.
    main->interactable = false;
    Key("Down");
    EXPECT_EQ(Focused(), other) << "a switched-off default is passed over";
}

TEST_F(KeyboardFocus, AWorldHandlerComesFirstAndGivesWayWhenItCannotTakeTheFocus) {
    // The grid has no UI parts; the event system finds it by the focus handler interface it
    // implements.
    Grid* grid = ctx.CreateObject("Grid")->AddComponent<Grid>();
    Button* button = MakeButton(root, "Pause", {0, 800}, clicks[0]);
    ctx.Step(kFrame);
    Key("Right");
    EXPECT_EQ(Focused(), grid);
    EXPECT_EQ(grid->x, 0) << "shown, not moved";
    // Three presses for two steps: x goes to 1, then 2, and the last is refused. The focus still
    // stays on the grid, as the Return below reaches OnSubmit.
    Key("Right");
    Key("Right");
    Key("Right");
    EXPECT_EQ(grid->x, 2);
    Key("Return");
    EXPECT_EQ(grid->submits, 1);
    Key("Tab");
    EXPECT_EQ(Focused(), button) << "Tab leaves the world for the buttons";
    // The pause button is the only one, so the next Tab comes round to the grid again.
    Key("Tab");
    EXPECT_EQ(Focused(), grid);
    grid->open = false;
    // The grid held the focus but now refuses it. This key only moves the focus to the button, so
    // neither the submit count nor the click count changes.
    Key("Return");
    EXPECT_EQ(Focused(), button);
    EXPECT_EQ(grid->submits, 1);
    EXPECT_EQ(clicks[0], 0);
    Key("Escape");
    EXPECT_EQ(Focused(), button) << "Esc is back, for the scene; it moves no focus";
}

// Reduced motion changes how things look, never what happens: popups fade instead of
// growing, no glow flashes, bursts are smaller and shorter.
TEST(ReducedMotion, PopupsFadeFlashesGoBurstsShrink) {
    for (const bool reduced : {false, true}) {
        Context ctx;
        ContextScope scope(ctx);
        ctx.accessibility.reducedMotion = reduced;
        ctx.assets.SetRoot(QUILLFEN_TEST_ASSETS);
        ctx.CreateObject("Camera")->AddComponent<Camera>();
        GameObject* popup = ctx.CreateObject("Popup");
        auto* sprite = popup->AddComponent<SpriteRenderer>();
        sprite->sprite = "Solid";
        auto* animator = popup->AddComponent<Animator>();
        ctx.Step(kFrame);
        animator->Play("Open");
        // A short step, so that the opening animation is caught halfway. At full motion the scale
        // is then still away from 1, while with reduced motion it stays at exactly 1 and only the
        // alpha differs.
        ctx.Step(0.05f);
        EXPECT_EQ(popup->transform()->localScale.x == 1.0f, reduced) << "reduced " << reduced;
        EXPECT_LT(sprite->animatedAlpha(), 1.0f) << "it fades in either way";

        GameObject* piece = ctx.CreateObject("Piece");
        auto* pieceSprite = piece->AddComponent<SpriteRenderer>();
        pieceSprite->sprite = "Solid";
        pieceSprite->size = {1, 1};
        auto* kill = piece->AddComponent<Animator>();
        ctx.Step(kFrame);
        kill->Play("Kill");
        ctx.Step(0.06f);
        DrawList list;
        DrawListBuilder().Build(ctx, list);
        int additive = 0;
        // Adds the flag up as 0 or 1, giving the number of additive items in the list.
        for (const auto& item : list) additive += item.additive;
        EXPECT_EQ(additive > 0, !reduced) << "the explosion's flash";

        auto* ps = ctx.CreateObject("Burst")->AddComponent<ParticleSystem>();
        // Equal ends of the range give the particles the same lifetime, so the counts below don't
        // depend on chance.
        ps->lifetime = {1.0f, 1.0f};
        ctx.Step(kFrame);
        ps->Burst(12);
        EXPECT_EQ(ps->alive(), reduced ? 6 : 12);
        // 40 frames are about 0.67 s. Particles that keep their full second are all alive then,
        // while the shortened ones must be gone.
        for (int i = 0; i < 40; ++i) ctx.Step(kFrame);
        EXPECT_EQ(ps->alive(), reduced ? 0 : 12) << "after 2/3 s";
    }
}
