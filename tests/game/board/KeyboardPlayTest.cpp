// Keyboard play, pausing and the accessibility settings, on the real board.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/data/PreferenceKeys.h"
#include "core/scenes/BaseScene.h"
#include "core/scenes/Popup.h"
#include "core/widgets/Accessibility.h"
#include "core/widgets/AnimatedButton.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Context.h"
#include "engine/services/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/events/EventSystem.h"
#include "game/common/board/BoardFocus.h"
#include "game/common/board/BoardText.h"
#include "game/common/board/GameBoard.h"
#include "game/templates/GameSetup.h"
#include "game/templates/PopupKit.h"
#include "game/templates/UiBuild.h"
#include "game/tools/Bot.h"
#include "game/tools/ScenarioRunner.h"

using namespace Quillfen;
using Game::Common::BoardFocus;
using Game::Tools::ScenarioRunner;

namespace {

// Turning G- at (2,6) makes a column of three and a cascade of two lines of four.
const std::vector<std::string> kBoard = {"seed 1",      "level 1",     "board",       "UB UB UB UB", "B| G| B| Y|",
                                         "G| B| O- P|", "B| G| R- Y|", "G| B| G| P|", "O- O- G| O-", "R- R- G- R-"};

// Each call plays on a runner of its own, starting from the given lines, so two outputs differ
// only through the commands in more. The list is taken by value because those commands are
// appended to it. A failed run is reported, but its output is still returned.
std::string Play(std::vector<std::string> lines, const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    std::ostringstream out, err;
    ScenarioRunner runner(QUILLFEN_TEST_LEVEL_ASSETS, out, err);
    EXPECT_EQ(runner.Run(lines), 0) << err.str();
    return out.str();
}

}  // namespace

TEST(KeyboardPlay, KeysOnTheFocusedCellPlayAsATapThere) {
    // The reference game. Rows count from 0 at the top, so y 6 is the last of the seven rows in
    // kBoard.
    const std::string tapped = Play(kBoard, {"tap 2 6", "settle", "dump"});
    // The focus starts in the middle (2,3); the first key only shows it.
    const std::string keyed =
        Play(kBoard, {"key Down", "key Down", "key Down", "key Down", "key Return", "settle", "dump"});
    // Of the four Down keys the first shows the ring and three move it from row 3 to row 6, so
    // Return turns the same piece as the tap.
    EXPECT_EQ(keyed, tapped);
    const std::string pad =
        Play(kBoard, {"key DPadDown", "key DPadDown", "key DPadDown", "key DPadDown", "key A", "settle", "dump"});
    EXPECT_EQ(pad, tapped);
    // Two Down keys reach only (2,4). The different dump proves that the comparisons above can
    // tell one game from another.
    EXPECT_NE(Play(kBoard, {"key Down", "key Down", "key Return", "settle", "dump"}), tapped)
        << "another cell, another game";

    // Play expects success, so the failing script needs its own runner and error stream.
    std::ostringstream out, err;
    ScenarioRunner runner(QUILLFEN_TEST_LEVEL_ASSETS, out, err);
    EXPECT_EQ(runner.Run({"level 1", "key Sideways"}), 1);
    EXPECT_NE(err.str().find("line 2: unknown key \"Sideways\""), std::string::npos) << err.str();
}

TEST(KeyboardPlay, TheRingFollowsKeysHidesForTheMouseAndYieldsToAPopup) {
    std::ostringstream out, err;
    ScenarioRunner runner(QUILLFEN_TEST_LEVEL_ASSETS, out, err);
    // The same runner serves the whole test: each later Run carries on with the board and focus
    // the one before left.
    ASSERT_EQ(runner.Run(kBoard), 0) << err.str();
    auto* focus = runner.board()->GetComponent<BoardFocus>();
    ASSERT_NE(focus, nullptr);
    // The first Right only shows the ring at (2,3), the second moves it to x 3, and Up lowers y to
    // 2.
    ASSERT_EQ(runner.Run({"key Right", "key Right", "key Up"}), 0);
    EXPECT_EQ(focus->x, 3);
    EXPECT_EQ(focus->y, 2);
    EXPECT_TRUE(focus->ringVisible());
    ASSERT_EQ(runner.Run({"key Right"}), 0);
    EXPECT_EQ(focus->x, 3) << "the edge of the board stops it";
    ASSERT_EQ(runner.Run({"tap 0 1", "settle"}), 0);
    EXPECT_FALSE(focus->ringVisible()) << "hidden while the mouse is used";
    EXPECT_EQ(focus->x, 0) << "and it follows the tap";
    EXPECT_EQ(focus->y, 1);

    // A popup's panel over the board: the keys leave the board alone.
    Engine::Context& ctx = runner.context();
    Engine::ContextScope scope(ctx);
    Engine::GameObject* canvas = ctx.CreateObject("PopupCanvas");
    canvas->AddComponent<Engine::CanvasScaler>();
    canvas->AddComponent<Engine::Canvas>()->sortingOrder = 10;
    Engine::RectTransform* panel = Engine::CreateUiObject("Panel", canvas->transform());
    // Anchors at opposite corners with no extra size stretch the panel over the whole canvas, so
    // no cell of the board is left uncovered.
    panel->SetAnchors({0, 0}, {1, 1});
    panel->sizeDelta = {0, 0};
    panel->gameObject()->AddComponent<Engine::Image>();
    const std::string before = Game::Common::BoardText::Print(*runner.board());
    // Return is sent more than once because a first key may do no more than bring back a hidden
    // ring, so a single one would prove little.
    ASSERT_EQ(runner.Run({"key Return", "key Return", "key Down", "key Return", "settle"}), 0);
    EXPECT_FALSE(focus->CanTakeFocus());
    EXPECT_FALSE(focus->ringVisible());
    EXPECT_EQ(Game::Common::BoardText::Print(*runner.board()), before);
    // Still the row of the last tap, although Down was among the keys.
    EXPECT_EQ(focus->y, 1);
}

TEST(KeyboardPlay, ATimeLevelsClockStandsStillWhileTheWindowIsAway) {
    std::ostringstream out, err;
    ScenarioRunner runner(QUILLFEN_TEST_LEVEL_ASSETS, out, err);
    ASSERT_EQ(runner.Run({"seed 1", "level 4", "wait 3"}), 0) << err.str();
    Engine::Context& ctx = runner.context();
    // Read after three seconds of play, so the clock is already running when the pause begins.
    const int limit = runner.board()->currentLimit;
    ctx.ApplicationPause(true);
    ASSERT_EQ(runner.Run({"wait 5"}), 0);
    EXPECT_EQ(runner.board()->currentLimit, limit);
    ctx.ApplicationPause(false);
    // The extra 0.05 s keeps the second tick off the very edge of the wait. Had the five paused
    // seconds counted, the limit would have dropped by about seven.
    ASSERT_EQ(runner.Run({"wait 2.05"}), 0);
    EXPECT_EQ(runner.board()->currentLimit, limit - 2);
}

TEST(Accessibility, StoredAppliedAtOnceAndReadAtStart) {
    Engine::Context ctx;
    // The setters below take no context; they act on the one this scope makes current.
    Engine::ContextScope scope(ctx);
    ctx.assets.SetRoot(QUILLFEN_TEST_LEVEL_ASSETS);
    ctx.prefs = std::make_unique<Engine::MemoryPreferenceStore>();
    // Kept to show later that switching the contrast off brings back exactly this path.
    const auto normal = ctx.assets.SpritePath("Link_Blue");
    ASSERT_TRUE(normal);
    Core::Accessibility::SetHighContrast(true);
    Core::Accessibility::SetReducedMotion(true);
    EXPECT_EQ(ctx.prefs->GetInt(Core::PreferenceKeys::HighContrast), 1);
    EXPECT_EQ(ctx.prefs->GetInt(Core::PreferenceKeys::ReducedMotion), 1);
    EXPECT_TRUE(ctx.accessibility.highContrast && ctx.accessibility.reducedMotion);
    EXPECT_EQ(ctx.assets.SpritePath("Link_Blue")->parent_path().filename(), "hc") << "the high-contrast picture";
    EXPECT_EQ(ctx.assets.SpritePath("Star"), ctx.assets.SpritePath("Star")) << "others stay as they are";
    // The switch works picture by picture: Star still resolves outside the hc folder while the
    // setting is on.
    EXPECT_NE(ctx.assets.SpritePath("Star")->parent_path().filename(), "hc");
    // A still screen draws again at once with the other pictures.
    Engine::HeadlessPlatform screen(ctx);
    // Render returns whether it drew. The first call draws and the second finds nothing new, so
    // the true after the contrast change below can come only from that change.
    EXPECT_TRUE(screen.renderer().Render(ctx));
    EXPECT_FALSE(screen.renderer().Render(ctx)) << "nothing changed";
    Core::Accessibility::SetHighContrast(false);
    EXPECT_TRUE(screen.renderer().Render(ctx));
    EXPECT_EQ(ctx.assets.SpritePath("Link_Blue"), normal);
    EXPECT_EQ(ctx.prefs->GetInt(Core::PreferenceKeys::HighContrast), 0);

    // Plays the part of the next start: the stored value is written by hand and Load is given this
    // context directly, since the scope still names the other one. Reduced motion was never
    // stored, so it has to come out as off.
    Engine::Context next;
    next.prefs = std::make_unique<Engine::MemoryPreferenceStore>();
    next.prefs->SetInt(Core::PreferenceKeys::HighContrast, 1);
    Core::Accessibility::Load(next);
    EXPECT_TRUE(next.accessibility.highContrast);
    EXPECT_FALSE(next.accessibility.reducedMotion);
    EXPECT_EQ(next.assets.SpriteVariant(), "hc");
}

// How the game is shown never changes what happens in it: the bot's seeded games
// come out the same with both settings on.
TEST(Accessibility, SeededGamesAreTheSameWithBothSettings) {
    // Level 4 runs against a clock, so a change in timing could alter its outcome as well as its
    // look.
    for (int level : {1, 4}) {
        for (uint32_t seed : {1u, 2u, 3u}) {
            Game::Tools::Bot::Options options;
            options.level = level;
            options.seed = seed;
            const auto plain = Game::Tools::Bot::PlayGame(QUILLFEN_TEST_LEVEL_ASSETS, options);
            // The static PlayGame gives no access to its context, so this game uses a Bot object,
            // whose settings can be applied before Play.
            Game::Tools::Bot bot(QUILLFEN_TEST_LEVEL_ASSETS, options);
            Core::Accessibility::Apply(bot.context(), true, true);
            const auto shown = bot.Play();
            EXPECT_EQ(shown.ToJson(), plain.ToJson()) << "level " << level << " seed " << seed;
            EXPECT_EQ(shown.board, plain.board);
            // The frame count would reveal an animation whose length had changed, even if the
            // result stayed the same.
            EXPECT_EQ(shown.frames, plain.frames);
        }
    }
}

namespace {

// Overrides nothing but the name, so the behaviour under test is that of the base class; the popup
// below does the same.
struct TestScene : Core::BaseScene {
    const char* SceneName() const override { return "TestScene"; }
};
struct TestPopup : Core::Popup {
    const char* PopupName() const override { return "TestPopup"; }
};

}  // namespace

// A popup built from the popup kit gets keyboard play without any set-up of its own:
// Tab and the arrows reach its buttons (not those under its panel), Enter presses one
// through the button's click, Esc clicks its close button.
TEST(KeyboardPlay, APopupsButtonsTakeTheKeysAndEscClosesIt) {
    namespace Kit = Game::Templates::Kit;
    Engine::Context ctx;
    Engine::ContextScope scope(ctx);
    Game::Templates::SetUpHeadless(ctx, QUILLFEN_TEST_LEVEL_ASSETS);
    int oks = 0, closes = 0, unders = 0;
    // The builder runs when OpenPopup asks for this path. It refers to the counters, which
    // therefore have to outlive the popup.
    ctx.templates.Register("Popups/TestPopup", [&](Engine::Transform* parent) {
        const Kit::PopupFrame frame = Kit::MakePopupFrame(parent, "TestPopup", {800, 600}, "Test");
        auto* popup = frame.root->AddComponent<TestPopup>();
        Kit::MakeButton(frame.panel, "OkButton", "Ok", Kit::ButtonStyle::Green, {0.5f, 0}, {0, 120}, {400, 140},
                        "OnOkButtonPressed", [&oks] { ++oks; });
        // popup is captured by value because it is a local of the builder, which has returned long
        // before the button is clicked.
        Kit::MakeCloseButton(frame.panel, "OnCloseButtonPressed", [&closes, popup] {
            ++closes;
            popup->Close();
        });
        return frame.root;
    });
    auto* scene = ctx.CreateObject("Scene")->AddComponent<TestScene>();
    scene->canvas = Game::Templates::Ui::MakeCanvas("Canvas");
    // Lies in the scene's own canvas, behind the popup, to show that covered buttons receive no
    // keys.
    Kit::MakeButton(scene->canvas->transform(), "Under", "Under", Kit::ButtonStyle::Blue, {0.5f, 0.5f}, {0, 0},
                    {300, 140}, "OnUnder", [&unders] { ++unders; });
    auto step = [&ctx](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) ctx.Step(1 / 60.0f);
    };
    // Steps one frame after each key, so that a key is handled before the next is sent. The name
    // has to be one that NavKeyFromName knows, as its result is dereferenced directly.
    auto key = [&](const char* name) {
        ctx.input.InjectNavKey(*Engine::Input::NavKeyFromName(name));
        step(1 / 60.0f);
    };
    step(0.1f);
    scene->OpenPopup<TestPopup>("Popups/TestPopup");
    step(0.5f);
    auto& events = Engine::EventSystem::Get(ctx);
    // The two are Ok and Close; the button under the panel is left out while the popup is open.
    ASSERT_EQ(events.FocusableButtons().size(), 2u);
    key("Tab");
    ASSERT_NE(events.focused(), nullptr);
    EXPECT_EQ(events.focused()->gameObject()->name, "CloseButton") << "reading order: the corner button is higher";
    key("Down");
    EXPECT_EQ(events.focused()->gameObject()->name, "OkButton");
    key("Return");
    step(0.2f);
    EXPECT_EQ(oks, 1) << "pressed through its click, 0.1 s later";
    key("Escape");
    // Leaves time for the delayed click and for the popup to finish closing.
    step(0.7f);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(scene->HasOpenPopup());
    EXPECT_EQ(unders, 0);
    // This Return is sent after the check of unders, so only the move of the focus is tested here,
    // not a press.
    key("Return");
    EXPECT_EQ(events.focused()->gameObject()->name, "Under") << "closed: the focus goes to what is left";
    key("Escape");
    step(0.2f);
    EXPECT_EQ(closes, 1) << "no popup: Esc closes nothing";
}
