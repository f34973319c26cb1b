/*
 * Plays pointer input into a small UI and checks which widget reacts and how. The fixtures build a
 * canvas with widgets on it; their helpers inject an event and then step one frame, because the
 * EventSystem handles input as the Context steps. Widgets are laid out in canvas units with y
 * upwards, while pointer positions are screen pixels with y downwards, two units to a pixel.
 * Listeners write into variables of the test or the fixture, which have to outlive the widgets'
 * use.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/Context.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/controls/ToggleGroup.h"
#include "engine/ui/events/EventSystem.h"

using namespace Quillfen::Engine;

namespace {

constexpr float kFrame = 1 / 60.0f;

// A 540x960 screen with the 1080x1920 reference canvas (a canvas unit is half a
// pixel); the screen centre (270, 480) is the canvas centre (540, 960).
struct UiInput : ::testing::Test {
    Context ctx;
    Canvas* canvas = nullptr;

    UiInput() {
        ctx.screenWidth = 540;
        ctx.screenHeight = 960;
        canvas = MakeCanvas("Canvas", 0);
    }
    Canvas* MakeCanvas(const std::string& name, int order) {
        GameObject* go = ctx.CreateObject(name);
        go->AddComponent<CanvasScaler>();
        auto* c = go->AddComponent<Canvas>();
        c->sortingOrder = order;
        return c;
    }
    // A box centred at a canvas point (relative to the parent's centre).
    RectTransform* Box(Transform* parent, const std::string& name, Vec2 size, Vec2 position = {}) {
        RectTransform* rt = CreateUiObject(name, parent);
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(position);
        // The Image is what the pointer hits; without a graphic that catches it, the box would let
        // the pointer through.
        rt->gameObject()->AddComponent<Image>();
        return rt;
    }
    // A button that counts its clicks.
    Button* MakeButton(Transform* parent, const std::string& name, Vec2 size, Vec2 position, int& clicks) {
        auto* button = Box(parent, name, size, position)->gameObject()->AddComponent<Button>();
        // Holds clicks by reference, so the counter must live as long as the button can be
        // clicked.
        button->onClick.AddListener([&clicks] { ++clicks; });
        return button;
    }
    void Press(Vec2 p) {
        // The event is only queued here; the step after it delivers it to the widgets. The pointer
        // then stays down over any number of frames until Release.
        ctx.input.InjectPress(p);
        ctx.Step(kFrame);
    }
    void MoveTo(Vec2 p) {
        ctx.input.InjectMove(p);
        ctx.Step(kFrame);
    }
    void Release(Vec2 p) {
        ctx.input.InjectRelease(p);
        ctx.Step(kFrame);
    }
    void Tap(Vec2 p) {
        Press(p);
        Release(p);
    }
    // Press, move in equal steps over `frames` frames, release where it ended.
    void Drag(Vec2 from, Vec2 to, int frames) {
        Press(from);
        // Starts at 1 because the press already covered the starting point; the last move lands
        // exactly on the end, so the release adds no movement.
        for (int i = 1; i <= frames; ++i)
            MoveTo(Vec2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)));
        Release(to);
    }
    void RunFor(float seconds) {
        // Rounds because the division in floats may come out just under a whole number, and
        // cutting it off would lose a frame.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) ctx.Step(kFrame);
    }
    EventSystem& events() { return *ctx.GetSystem<EventSystem>(); }
};

const Vec2 kCentre{270, 480};

}  // namespace

TEST_F(UiInput, ClicksGoToTheTopMostTargetAndUpToItsButton) {
    int under = 0, over = 0, top = 0;
    MakeButton(canvas->transform(), "Under", {400, 200}, {}, under);
    Button* overButton = MakeButton(canvas->transform(), "Over", {400, 200}, {}, over);
    Box(overButton->transform(), "Icon", {100, 100});  // hits on the icon belong to the button

    Tap(kCentre);
    EXPECT_EQ(under, 0);
    EXPECT_EQ(over, 1) << "the later sibling draws on top and is hit first";

    // The first sibling is drawn first, so Over now lies beneath Under and the same tap goes to
    // the other button.
    overButton->transform()->SetAsFirstSibling();
    Tap(kCentre);
    EXPECT_EQ(under, 1);
    EXPECT_EQ(over, 1);

    // A canvas made earlier with a higher order is above both.
    Canvas* popups = MakeCanvas("Popups", 3);
    canvas->sortingOrder = 1;
    popups->sortingOrder = 2;
    MakeButton(popups->transform(), "Top", {100, 100}, {}, top);
    Tap(kCentre);
    EXPECT_EQ(top, 1);
    // Still one click each from before: the tap on the popup did not reach the canvas below as
    // well.
    EXPECT_EQ(under + over, 2);
    // The top button is 100 units, or 50 px, wide and ends 25 px from the centre. The 400-unit
    // button below reaches 100 px to each side, so 60 px lies only on that one.
    Tap({kCentre.x + 60, kCentre.y});  // beside the small top button: the canvas below gets it
    EXPECT_EQ(under, 2);
}

TEST_F(UiInput, ARotatedButtonIsHitInsideItsTurnedRectangle) {
    int clicks = 0;
    Button* b = MakeButton(canvas->transform(), "Tall", {400, 40}, {}, clicks);
    b->transform()->localRotation = 90;  // now 40 wide and 400 tall (20 x 200 pixels)
    // 80 px to the side would be inside the unturned button, which reaches 100 px, but the turned
    // one reaches only 10 px. The tap above the centre is the reverse, so both fail if the
    // rotation is ignored.
    Tap({kCentre.x + 80, kCentre.y});
    EXPECT_EQ(clicks, 0);
    Tap({kCentre.x, kCentre.y - 80});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiInput, ADarkPanelBlocksTheButtonsBelowUnlessItsGroupLetsRaysThrough) {
    struct Case {
        bool blocksRaycasts;
        float alpha;
        int clicks;
        bool overUi;
    };
    const Case cases[] = {
        {true, 0.0f, 0, true},  // a panel starting its fade in already blocks
        {true, 0.86f, 0, true},
        {false, 0.86f, 1, true},  // the button below is still under the pointer
    };
    for (const Case& c : cases) {
        Context& cx = ctx;
        int clicks = 0;
        Button* button = MakeButton(canvas->transform(), "Play", {300, 100}, {}, clicks);
        // Made after the button, so it is the later sibling and lies on top of it.
        RectTransform* panel = Box(canvas->transform(), "Panel", {}, {});
        panel->Stretch();
        panel->GetComponent<Image>()->color = Color(0, 0, 0, 1);
        auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
        group->blocksRaycasts = c.blocksRaycasts;
        group->alpha = c.alpha;
        Tap(kCentre);
        EXPECT_EQ(clicks, c.clicks) << "blocks=" << c.blocksRaycasts << " alpha=" << c.alpha;
        EXPECT_EQ(events().IsPointerOverUI(), c.overUi);
        // Compares two truths: the ray finds the panel exactly when its group blocks rays,
        // whatever its alpha.
        EXPECT_EQ(events().Raycast(kCentre) == panel->gameObject(), c.blocksRaycasts);
        cx.Destroy(button->gameObject());
        cx.Destroy(panel->gameObject());
        cx.Step(kFrame);
    }
}

TEST_F(UiInput, NonInteractableButtonsDoNotClick) {
    struct Case {
        bool button, group, clicks;
    };
    for (const Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        int clicks = 0;
        RectTransform* popup = CreateUiObject("Popup", canvas->transform());
        // The group sits on the parent, so a button that is itself interactable must still heed
        // the groups above it.
        popup->gameObject()->AddComponent<CanvasGroup>()->interactable = c.group;
        Button* b = MakeButton(popup->transform(), "B", {300, 100}, {}, clicks);
        b->interactable = c.button;
        Tap(kCentre);
        EXPECT_EQ(clicks, c.clicks ? 1 : 0) << "button=" << c.button << " group=" << c.group;
        EXPECT_TRUE(events().IsPointerOverUI()) << "a disabled button still covers what is below it";
        if (!c.clicks) {
            // The disabled tint has to show for either cause, the button's own flag or its
            // group's.
            EXPECT_FLOAT_EQ(b->GetComponent<Image>()->crossFadeColor.a, b->disabledColor.a);
        }
        ctx.Destroy(popup->gameObject());
        ctx.Step(kFrame);
    }
}

TEST_F(UiInput, AClickNeedsPressAndReleaseOnTheSameButtonWithoutADrag) {
    int left = 0, right = 0;
    Button* leftButton = MakeButton(canvas->transform(), "Left", {200, 200}, {-200, 0}, left);
    MakeButton(canvas->transform(), "Right", {200, 200}, {200, 0}, right);
    // The buttons' centres, 200 units or 100 px to each side; each button reaches 50 px from its
    // centre.
    const Vec2 l{kCentre.x - 100, kCentre.y}, r{kCentre.x + 100, kCentre.y};

    Press(l);
    EXPECT_TRUE(leftButton->isPressed());
    EXPECT_FLOAT_EQ(leftButton->GetComponent<Image>()->crossFadeColor.r, leftButton->pressedColor.r);
    Release(r);
    EXPECT_FALSE(leftButton->isPressed());
    EXPECT_EQ(left + right, 0) << "released over another button";

    // Starts and ends on the same button, so only the distance can rule out the click.
    Drag({l.x - 20, l.y}, {l.x + 20, l.y}, 4);  // 40 px, within the button
    EXPECT_EQ(left, 0) << "moved past the drag threshold";
    // 8 px in all stays within the threshold and still counts as a click, where 40 px did not.
    Drag({l.x - 4, l.y}, {l.x + 4, l.y}, 2);  // a shaky tap
    EXPECT_EQ(left, 1);

    // A press outside any widget and a release on a button is no click either.
    Press({10, 10});
    EXPECT_FALSE(events().IsPointerOverUI());
    Release(r);
    EXPECT_EQ(right, 0);
}

TEST_F(UiInput, APopupClosingItselfFromItsButtonLeavesThePointerFree) {
    int closes = 0, below = 0;
    // Covers the whole canvas, so a tap the popup does not take lands here.
    MakeButton(canvas->transform(), "Board", {1080, 1920}, {}, below);
    RectTransform* popup = Box(canvas->transform(), "Popup", {600, 400});
    Button* close = MakeButton(popup->transform(), "Close", {200, 100}, {}, closes);
    // Runs beside the counting listener that MakeButton added. It destroys the popup, and with it
    // this button, while the button's own click is still being delivered.
    close->onClick.AddListener([this, popup] { ctx.Destroy(popup->gameObject()); });
    Tap(kCentre);
    EXPECT_EQ(closes, 1);
    // Asked without a further step: the destroyed popup must already be out of the pointer's way.
    EXPECT_EQ(events().Raycast(kCentre), ctx.Find("Board"));
    // The pointer must not hold on to the destroyed button as its target, or this tap would be
    // lost.
    Tap(kCentre);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(below, 1);
}

TEST_F(UiInput, TextsDoNotCatchThePointerUnlessAsked) {
    RectTransform* label = CreateUiObject("Label", canvas->transform());
    label->sizeDelta = {400, 100};
    auto* text = label->gameObject()->AddComponent<Text>();
    text->text = "Score";
    EXPECT_FALSE(events().IsPointerOverUI() || events().Raycast(kCentre));
    text->raycastTarget = true;
    EXPECT_EQ(events().Raycast(kCentre), label->gameObject());
}

TEST_F(UiInput, SliderFollowsTrackClicksAndDrags) {
    // A 400-unit track (200 px) centred on screen, from x 170 to 370 in pixels.
    RectTransform* root = CreateUiObject("Slider", canvas->transform());
    root->sizeDelta = {400, 60};
    root->gameObject()->AddComponent<Image>();
    RectTransform* fill = CreateUiObject("Fill", root->transform());
    fill->Stretch();
    RectTransform* area = CreateUiObject("HandleArea", root->transform());
    area->Stretch();
    RectTransform* handle = Box(area->transform(), "Handle", {40, 80});
    auto* slider = root->gameObject()->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&seen](float v) { seen.push_back(v); });
    ctx.Step(kFrame);
    // At value 0 the slider has placed the handle's anchor at the left end of its area.
    EXPECT_EQ(handle->anchorMin.x, 0);

    // (320 - 170) / 200 = 0.75.
    Tap({320, 480});  // three quarters along
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4);
    EXPECT_NEAR(fill->anchorMax.x, 0.75f, 1e-4);
    EXPECT_NEAR(handle->GetWorldRect().Center().x, 320, 1e-3);

    // Taking the handle off its centre does not make it jump; dragging moves it at once.
    Press({325, 480});
    // The press is 5 px right of the handle's centre at 320, and this offset is kept for the whole
    // drag.
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4);
    MoveTo({329, 480});  // below the click threshold, still followed
    // 4 px of the 200 px track are 0.02, added to 0.75.
    EXPECT_NEAR(slider->value(), 0.77f, 1e-4);
    // Less the offset of 5 px this is 170, the left end of the track, hence a value of 0.
    MoveTo({175, 480});
    Release({175, 480});
    EXPECT_NEAR(slider->value(), 0.0f, 1e-4);
    // The values 0.75, 0.77 and 0: pressing the handle and letting go do not change the value, so
    // they do not notify.
    EXPECT_EQ(seen.size(), 3u);

    // The settings' on/off sliders: whole numbers from 0 to 1.
    slider->wholeNumbers = true;
    // (300 - 170) / 200 = 0.65, which rounds to 1.
    Tap({300, 480});
    EXPECT_EQ(slider->value(), 1.0f);
    // SetValue clamps to the range, so 5 ends up as 1.
    slider->SetValue(5);
    EXPECT_EQ(slider->value(), 1.0f);
    slider->interactable = false;
    // Near the left end, where a working slider would round to 0.
    Tap({175, 480});
    EXPECT_EQ(slider->value(), 1.0f);
}

TEST_F(UiInput, ToggleGroupKeepsOneOn) {
    auto* groupObject = CreateUiObject("Avatars", canvas->transform());
    auto* group = groupObject->gameObject()->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) {
        RectTransform* rt = Box(groupObject->transform(), "T" + std::to_string(i), {200, 200},
                                {-300.0f + 300.0f * static_cast<float>(i), 0});
        auto* t = rt->gameObject()->AddComponent<Toggle>();
        t->graphic = Box(rt->transform(), "Check", {100, 100})->GetComponent<Image>();
        t->SetGroup(group);
        // Takes i by value, since the loop variable is gone by the time the listener runs.
        t->onValueChanged.AddListener([&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(t);
    }
    toggles[0]->SetIsOn(true);
    ctx.Step(kFrame);
    // Toggles 300 units apart are 150 px apart, with centres at 120, 270 and 420 px.
    const auto tapToggle = [&](int i) { Tap({120.0f + 150.0f * static_cast<float>(i), 480}); };

    tapToggle(1);
    // The order matters: the old toggle reports off before the new one reports on.
    EXPECT_EQ(log, (std::vector<std::string>{"0+", "0-", "1+"}));
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_EQ(toggles[0]->graphic->crossFadeColor.a, 0.0f);
    EXPECT_EQ(toggles[1]->graphic->crossFadeColor.a, 1.0f);

    tapToggle(1);
    EXPECT_TRUE(toggles[1]->isOn()) << "the group does not allow switching off";
    group->allowSwitchOff = true;
    // With allowSwitchOff set, the tap that had no effect above now leaves the group with no
    // toggle on.
    tapToggle(1);
    EXPECT_FALSE(group->AnyTogglesOn());

    // Adds nothing to the log, yet the group must know that toggle 2 is on: switching on toggle 0
    // then has to turn it off, with a notice.
    toggles[2]->SetIsOnWithoutNotify(true);
    toggles[0]->SetIsOn(true);
    EXPECT_EQ(group->FirstActiveToggle(), toggles[0]);
    EXPECT_EQ(log.back(), "0+");
    EXPECT_EQ(log[log.size() - 2], "2-");
}

namespace {

// A level-map style list: a viewport 1000 units tall with a 3000-unit content
// pinned to its top (anchored y 0 at the top, 2000 at the bottom).
struct UiScroll : UiInput {
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    int clicks = 0;
    std::vector<float> positions;

    UiScroll() {
        RectTransform* view = Box(canvas->transform(), "ScrollView", {800, 1000});
        content = Box(view->transform(), "Content", {0, 3000});
        // Anchored to both ends of the view's top edge, so a width of 0 means as wide as the view.
        content->SetAnchors({0, 1}, {1, 1});
        // With the pivot on the top edge, anchored y is how far the content has scrolled: from 0
        // to 3000 - 1000 = 2000.
        content->pivot = {0.5f, 1};
        content->GetComponent<Image>()->color = Color::Clear();
        // The content's centre is 1500 units below its top, and y points up, so 200 above the
        // centre is 1300 below the top.
        MakeButton(content->transform(), "Level1", {200, 200}, {0, 200}, clicks);  // 1300 below the top
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->onValueChanged.AddListener([this](float v) { positions.push_back(v); });
        ctx.Step(kFrame);
    }
    float y() const { return content->anchoredPosition().y; }
};

}  // namespace

TEST_F(UiScroll, AFlingGlidesAndSlowsDownAtTheDecelerationRate) {
    // 1 is the top of the list and 0 the bottom.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    Press(kCentre);
    for (int i = 1; i <= 10; ++i)
        MoveTo({kCentre.x, kCentre.y - 10.0f * static_cast<float>(i)});  // 200 units up in 1/6 s
    const float atRelease = y();
    const float v0 = scroll->velocity();
    EXPECT_NEAR(atRelease, 200, 1e-3) << "the content follows the finger";
    // The finger moves 20 units a frame, or 1200 a second; the loose bound leaves room for a
    // smoothed velocity.
    EXPECT_GT(v0, 500.0f);
    Release({kCentre.x, kCentre.y - 100});

    // Falling by 0.135 a second, the speed is next to nothing after 10 s, but the check below
    // wants exactly 0, so the glide has to be cut off at some point. At 1200 units a second it
    // travels about 600 units from 200, well short of the bottom at 2000, so no edge disturbs the
    // sum.
    RunFor(10);
    EXPECT_EQ(scroll->velocity(), 0.0f);
    // A velocity falling by 0.135 per second travels v0 / ln(1 / 0.135) in all.
    EXPECT_NEAR(y() - atRelease, v0 / std::log(1 / 0.135f), 0.03f * v0);
    const float rest = y();
    RunFor(1);
    EXPECT_EQ(y(), rest) << "at rest";
    EXPECT_FALSE(positions.empty());
    // The listener gets the normalized position: 1 less the scrolled share of the 2000 units.
    EXPECT_NEAR(positions.back(), 1 - rest / 2000, 1e-4);
}

TEST_F(UiScroll, PulledPastAnEdgeItStretchesAndSpringsBack) {
    Press(kCentre);
    MoveTo({kCentre.x, kCentre.y + 50});
    MoveTo({kCentre.x, kCentre.y + 100});  // 200 units down, past the top
    EXPECT_LT(y(), -10);
    EXPECT_GT(y(), -200) << "rubber: the content lags the finger past the edge";
    Release({kCentre.x, kCentre.y + 100});
    RunFor(0.6f);
    EXPECT_NEAR(y(), 0, 0.01);
    EXPECT_EQ(scroll->velocity(), 0.0f);

    // Jumps to the bottom, so that the second half tests the other edge.
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(y(), 2000, 1e-3);
    // 150 px pull the content 300 units past the end, and the release leaves it there to spring
    // back.
    Drag(kCentre, {kCentre.x, kCentre.y - 150}, 6);  // a fling beyond the bottom
    RunFor(2);
    EXPECT_NEAR(y(), 2000, 0.01);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-5);
}

TEST_F(UiScroll, DragsScrollWithoutClickingAndTheViewportClips) {
    // Level1 sits 1300 units below the content's top: outside the viewport, under the clip.
    const Vec2 button{kCentre.x, kCentre.y + 400};
    // The view ends 500 units, or 250 px, below its centre, so 400 px lies outside it.
    Tap(button);
    EXPECT_EQ(clicks, 0) << "a button outside the viewport cannot be hit";

    // (1 - 0.6) * 2000 = 800, and 1300 - 800 = 500 units below the view's top is its centre.
    scroll->SetVerticalNormalizedPosition(0.6f);  // content y 800: the button is at the centre
    ctx.Step(kFrame);
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    Drag(kCentre, {kCentre.x, kCentre.y - 60}, 6);
    EXPECT_EQ(clicks, 1) << "a drag that started on a button scrolls instead";
    // 60 px are 120 units; it may be more, as the content can glide on after the release.
    EXPECT_GE(y(), 800 + 120);

    scroll->vertical = false;
    // Taken right after a drag, so a glide left over from it has to stop as well, not just new
    // drags.
    const float before = y();
    Drag(kCentre, {kCentre.x, kCentre.y - 60}, 6);
    RunFor(0.5f);
    EXPECT_EQ(y(), before) << "vertical scrolling off";
}

TEST_F(UiScroll, TheWheelScrollsAndStopsAtTheEdges) {
    ctx.input.InjectMove(kCentre);
    ctx.input.InjectScroll(-2);  // towards the player: down the list
    ctx.Step(kFrame);
    // Two notches move 240 units, so one is 120.
    EXPECT_NEAR(y(), 240, 1e-3);
    // Five notches back would be 600 units, more than the 240 there are. The wheel stops at the
    // edge and does not stretch past it as a drag does.
    ctx.input.InjectScroll(5);
    ctx.Step(kFrame);
    EXPECT_NEAR(y(), 0, 1e-3);
    // The view starts at x 70 in pixels. Two notches down would move the content by 240 if it took
    // the wheel here.
    ctx.input.InjectMove({5, 5});  // outside the view
    ctx.input.InjectScroll(-2);
    ctx.Step(kFrame);
    EXPECT_NEAR(y(), 0, 1e-3);
}
