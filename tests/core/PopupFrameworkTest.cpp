// The scene and popup framework: the popup and panel stacks, the button's
// delayed click and block, and the scene change behind a fade.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/scenes/BaseScene.h"
#include "core/scenes/Popup.h"
#include "core/scenes/Transition.h"
#include "core/widgets/AnimatedButton.h"
#include "engine/motion/Animator.h"
#include "engine/scene/Context.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/events/PointerEventData.h"

namespace {

using namespace Quillfen;
using namespace Quillfen::Engine;

// Every step has the same fixed length, so the times in these tests turn into exact frame counts:
// 0.5 s is 30 frames.
constexpr float kFrame = 1.0f / 60.0f;

class TestScene : public Core::BaseScene {
public:
    const char* SceneName() const override { return "TestScene"; }
};

// Start copies filled into startedAfterFill, which records whether the opener's callback had
// already run by then.
class TestPopup : public Core::Popup {
public:
    const char* PopupName() const override { return "TestPopup"; }
    void Start() override {
        Popup::Start();
        startedAfterFill = filled;
    }
    bool filled = false;
    bool startedAfterFill = false;
};

// A Context with a canvas, a scene and two popup templates. The templates differ only in the
// Animator, whose presence decides whether a closing popup lingers for its animation or goes at
// once.
struct Fixture {
    Context ctx;
    TestScene* scene = nullptr;
    Fixture() {
        for (const char* path : {"Popups/Animated", "Popups/Plain"}) {
            const bool animated = std::string(path) == "Popups/Animated";
            // The flag is captured by value because it belongs to one pass of the loop, while the
            // builder runs later, when a popup is opened.
            ctx.templates.Register(path, [animated](Transform* parent) {
                RectTransform* rt = CreateUiObject("Popup", parent);
                rt->Stretch();
                if (animated) rt->gameObject()->AddComponent<Animator>();
                rt->gameObject()->AddComponent<TestPopup>();
                return rt->gameObject();
            });
        }
        GameObject* canvas = ctx.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        scene = ctx.CreateObject("TestScene")->AddComponent<TestScene>();
        // The scene needs its canvas before a test opens a popup, as the panels are placed there.
        scene->canvas = canvas->GetComponent<Canvas>();
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number loses
        // none: 0.25 s gives 15 steps and kFrame gives 1.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) ctx.Step(kFrame);
    }
    // The index is not checked, so the panel must still be on the stack. A panel that is fading
    // out after its popup closed has to be reached another way.
    float PanelAlpha(size_t i) const { return scene->currentPanels[i]->GetComponent<Image>()->color.a; }
};

TEST(PopupFramework, EachPopupHasItsPanelAndClosingTheTopOneFadesOnlyItsOwn) {
    Fixture f;
    f.scene->OpenPopup<TestPopup>("Popups/Plain", [](TestPopup* p) { p->filled = true; });
    f.scene->OpenPopup<TestPopup>("Popups/Animated");
    ASSERT_EQ(f.scene->currentPopups.size(), 2u);
    ASSERT_EQ(f.scene->currentPanels.size(), 2u);
    f.Run(0.5f);
    EXPECT_NEAR(f.PanelAlpha(0), Core::BaseScene::kPanelAlpha, 0.06f);
    EXPECT_LT(f.PanelAlpha(0), Core::BaseScene::kPanelAlpha) << "the fade stops just short of its target";
    EXPECT_TRUE(f.scene->OpenPopups().front()->GetComponent<TestPopup>()->startedAfterFill)
        << "the caller fills the popup before its own start";

    // Both pointers are taken before the close, because closing removes the upper popup and its
    // panel from the stacks at once.
    GameObject* lowerPanel = f.scene->currentPanels[0].Get();
    GameObject* upper = f.scene->currentPopups[1].Get();
    f.scene->CloseCurrentPopup();
    EXPECT_EQ(f.scene->currentPopups.size(), 1u);
    EXPECT_EQ(f.scene->currentPanels.size(), 1u);
    f.Run(0.25f);
    EXPECT_FALSE(upper->isDestroyed()) << "an animated popup stays 0.5 s for its closing animation";
    // Together with the 0.25 s above this makes 0.6 s, past the 0.5 s that an animated popup
    // stays.
    f.Run(0.35f);
    EXPECT_EQ(f.ctx.Find("Popup"), f.scene->currentPopups[0].Get()) << "only the lower popup is left";
    EXPECT_GT(lowerPanel->GetComponent<Image>()->color.a, 0.8f) << "the lower popup keeps its dark background";

    f.scene->CloseCurrentPopup();
    f.Run(kFrame);
    EXPECT_EQ(f.ctx.Find("Popup"), nullptr) << "a popup without animator goes at once";
    f.Run(0.3f);
    EXPECT_EQ(f.ctx.Find("Panel"), nullptr);
    f.scene->CloseCurrentPopup();  // nothing open: nothing happens
    EXPECT_FALSE(f.scene->HasOpenPopup());
}

// Panels still on the canvas that have not faded away.
int DarkPanels(Fixture& f) {
    int n = 0;
    // Walks the canvas rather than currentPanels, because a panel leaves that list as soon as its
    // popup closes and one left behind would go unnoticed there. Alpha up to 0.01 counts as faded.
    for (Transform* child : f.scene->canvas->transform()->children())
        if (child->gameObject()->name == "Panel" && !child->gameObject()->isDestroyed() &&
            child->gameObject()->GetComponent<Image>()->color.a > 0.01f)
            ++n;
    return n;
}

TEST(PopupFramework, AClosingPopupTakesItsOwnEntryAndPanelWhateverLiesAboveIt) {
    // The replay of an end popup: the next popup opens first, then the lower one closes.
    for (const char* path : {"Popups/Plain", "Popups/Animated"}) {
        SCOPED_TRACE(path);
        Fixture f;
        f.scene->OpenPopup<TestPopup>(path);
        f.Run(0.3f);
        // Closing is called on the popup itself here, not through CloseCurrentPopup, which would
        // take the top one.
        auto* lower = f.scene->OpenPopups().front();
        f.scene->OpenPopup<TestPopup>(path);
        GameObject* upper = f.scene->currentPopups.back().Get();
        // Held as a Handle so that it can be tested after the frames below, before it is
        // dereferenced.
        Handle<GameObject> upperPanel = f.scene->currentPanels.back();
        lower->Close();
        lower->Close();  // closing already: nothing more happens
        // One entry must be left even after the double Close: a second removal would have taken
        // the upper popup's entry as well.
        ASSERT_EQ(f.scene->currentPopups.size(), 1u);
        EXPECT_EQ(f.scene->currentPopups[0].Get(), upper);
        EXPECT_EQ(f.scene->currentPanels[0].Get(), upperPanel.Get());
        f.Run(0.6f);
        EXPECT_EQ(DarkPanels(f), 1) << "only the upper popup's panel is left, and it is dark";
        ASSERT_TRUE(upperPanel);
        EXPECT_GT(upperPanel->GetComponent<Image>()->color.a, 0.8f);

        f.scene->OpenPopups().front()->Close();
        f.Run(0.6f);
        EXPECT_FALSE(f.scene->HasOpenPopup());
        EXPECT_EQ(DarkPanels(f), 0) << "no dark panel without its popup";
    }
}

TEST(PopupFramework, APopupOpenedByAClosingPopupsListenerOpensAfterTheClose) {
    // The coins shop hands back to the continue offer when it closes.
    for (const char* path : {"Popups/Plain", "Popups/Animated"}) {
        SCOPED_TRACE(path);
        Fixture f;
        f.scene->OpenPopup<TestPopup>(path);
        f.Run(0.3f);
        Core::Popup* shop = f.scene->OpenPopups().front();
        // No stack in this test gets near 99, so the check for 0 also fails if the fill callback
        // never ran.
        size_t stackWhenFilled = 99;
        // The listener captures locals by reference, which works because the shop is closed within
        // the same pass of the loop.
        shop->onClose.AddListener([&] {
            f.scene->OpenPopup<TestPopup>(path, [&](TestPopup*) { stackWhenFilled = f.scene->currentPopups.size(); });
        });
        shop->Close();
        // No frame has run since Close, so the listener and the opening it asks for happen inside
        // that call, for the animated popup too.
        EXPECT_EQ(stackWhenFilled, 0u) << "the closed popup has left the stack before the next one opens";
        ASSERT_EQ(f.scene->currentPopups.size(), 1u);
        ASSERT_EQ(f.scene->currentPanels.size(), 1u);
        // One entry alone could still be the old shop; this shows that it is the new popup.
        EXPECT_NE(f.scene->currentPopups[0].Get(), shop->gameObject());
        f.Run(0.6f);
        EXPECT_EQ(DarkPanels(f), 1);
        EXPECT_GT(f.PanelAlpha(0), 0.8f) << "the new popup has its dark background";

        f.scene->CloseCurrentPopup();
        f.Run(0.6f);
        EXPECT_FALSE(f.scene->HasOpenPopup());
        EXPECT_EQ(DarkPanels(f), 0);
    }
}

// A failed opening must leave both stacks empty, since a panel without a popup would darken the
// canvas with nothing there to close it. The scene counts the failure in failedOpenings.
TEST(PopupFramework, APathWithoutATemplateOpensNothingAndLeavesNoPanel) {
    Fixture f;
    f.scene->OpenPopup<TestPopup>("Popups/Missing");
    f.Run(0.3f);
    EXPECT_TRUE(f.scene->currentPanels.empty());
    EXPECT_TRUE(f.scene->currentPopups.empty());
    EXPECT_EQ(f.ctx.Find("Panel"), nullptr);
    EXPECT_EQ(f.scene->failedOpenings, 1);
}

TEST(PopupFramework, AButtonFiresOnceAfterATenthAndIgnoresClicksForHalfASecond) {
    Fixture f;
    RectTransform* rt = CreateUiObject("Button", f.scene->canvas->transform());
    rt->gameObject()->AddComponent<Image>();
    auto* button = rt->gameObject()->AddComponent<Core::AnimatedButton>();
    std::vector<uint64_t> fired;
    // Stores the frame number of each firing, so the list tells both how often and when the button
    // fired.
    button->onClick().AddListener([&] { fired.push_back(f.ctx.time.frameCount); });
    f.Run(kFrame);
    PointerEventData primary;
    PointerEventData secondary;
    secondary.button = 1;

    button->OnPointerClick(secondary);
    f.Run(0.2f);
    EXPECT_TRUE(fired.empty()) << "a secondary button is ignored";

    const uint64_t at = f.ctx.time.frameCount;
    button->OnPointerClick(primary);
    f.Run(0.05f);
    EXPECT_TRUE(fired.empty()) << "the click fires 0.1 s after the touch";
    // Comes 3 frames after the accepted click, before that click has even fired.
    button->OnPointerClick(primary);  // within the block
    f.Run(0.1f);
    ASSERT_EQ(fired.size(), 1u);
    // 0.1 s is 6 frames at 60 per second; one frame either way is allowed.
    EXPECT_NEAR(static_cast<double>(fired[0] - at), 6.0, 1.0);
    // 33 frames have now passed since the accepted click, more than the 30 of the block, so the
    // next click must count.
    f.Run(0.4f);
    EXPECT_EQ(fired.size(), 1u) << "the second click came within 0.5 s";
    button->OnPointerClick(primary);
    f.Run(0.2f);
    EXPECT_EQ(fired.size(), 2u) << "after the block the button takes clicks again";

    button->interactable = false;
    // Waits out the block from the last click, so that only the interactable flag can be what
    // stops the next one.
    f.Run(0.6f);
    button->OnPointerClick(primary);
    f.Run(0.2f);
    EXPECT_EQ(fired.size(), 2u);
}

// The duration of 1.0 s splits into halves: the overlay covers the screen for 0.5 s, the scene
// loads, and the overlay clears for another 0.5 s.
TEST(PopupFramework, ASceneChangeCoversTheScreenLoadsAndUncovers) {
    Fixture f;
    int loads = 0;
    // The loader counts its calls and leaves a named object behind, which shows that the scene was
    // really built, and only once.
    f.ctx.scenes.Register("Next", [&](Context& c) {
        ++loads;
        c.CreateObject("NextSceneObject");
    });
    Core::Transition::LoadLevel("Next", 1.0f, Color::Black());
    Core::Transition::LoadLevel("Next", 1.0f, Color::Black());  // a second press changes nothing
    // Returns -1 when there is no canvas or no Image on it. No real alpha has that value, so the
    // checks below fail instead of passing by chance.
    auto overlayAlpha = [&] {
        GameObject* canvas = Core::Transition::canvasObject();
        if (!canvas) return -1.0f;
        for (Transform* child : canvas->transform()->children())
            if (auto* image = child->gameObject()->GetComponent<Image>()) return image->color.a;
        return -1.0f;
    };
    f.Run(0.25f);
    // 15 frames are half of the covering phase, hence an alpha near 0.5.
    EXPECT_NEAR(overlayAlpha(), 0.5f, 0.06f);
    f.Run(0.3f);
    EXPECT_EQ(loads, 1);
    EXPECT_NE(f.ctx.Find("NextSceneObject"), nullptr);
    // The scene object is destroyed by the load, so f.scene must not be used from here on.
    EXPECT_EQ(f.ctx.Find("TestScene"), nullptr) << "the old scene is gone";
    EXPECT_GT(overlayAlpha(), 0.85f) << "the new scene starts covered";
    // Brings the total to 66 frames, a little past the 60 that the whole change takes.
    f.Run(0.55f);
    EXPECT_FALSE(Core::Transition::Running()) << "fully visible again about 0.5 s after the load";
    EXPECT_EQ(loads, 1);
}

}  // namespace
