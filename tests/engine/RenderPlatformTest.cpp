/*
 * Feeds hand-built SDL events and frame requests to the headless and SDL platforms, then checks
 * what reaches the shared Context: input state, clock, pause and quit callbacks, and drawn-frame
 * counts. Events go straight to HandleEvent, so the tests need neither a real device nor the SDL
 * event queue. Input lasts for one frame, so a Context::Step separates the groups of events whose
 * press, release or key lists must not mix. The last tests leave the event path and check how a
 * window's place is stored, corrected for its frame and compared with the display.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/sdl/WindowPlacement.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Context.h"

using namespace Quillfen::Engine;

namespace {

// Keeps the callbacks in arrival order, so comparing the whole log catches a repeated or misplaced
// call as well as an absent one.
struct PauseRecorder : Component {
    std::vector<std::string> log;
    void OnApplicationPause(bool paused) override { log.push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { log.push_back("quit"); }
};

// SDL_Event is a union, so the coordinates go into the member that matches the type. The button's
// state field stays zero even for a press: only the type tells down from up. Other buttons are
// made by overwriting button.button afterwards.
SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// SDL gives touch positions as shares of the window from 0 to 1, not as pixels. The id is what
// tells one finger from another across its down and up events.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    return e;
}

}  // namespace

TEST(RenderPlatform, HeadlessLoopRunsFixedStepsAndDrawsOnlyWhenAsked) {
    Context ctx;
    HeadlessPlatform platform(ctx);
    EXPECT_EQ(RunFrames(ctx, platform, 30), 30);
    EXPECT_EQ(ctx.time.frameCount, 30u);
    // Thirty steps of 1/60 s make 0.5 s. The comparison has a tolerance because 1/60 has no exact
    // binary value.
    EXPECT_NEAR(ctx.time.time, 0.5, 1e-5);
    EXPECT_EQ(platform.renderer().stats().framesDrawn, 0u) << "no frame drawn unless asked";
    platform.renderEveryFrame = true;
    // The scene is empty, so of these three frames the first is drawn and the other two are
    // skipped: 1 + 2 = 3.
    RunFrames(ctx, platform, 3);
    EXPECT_EQ(platform.renderer().stats().framesDrawn, 1u) << "then only when something changed";
    EXPECT_EQ(platform.renderer().stats().framesSkipped, 2u);

    auto* rec = ctx.CreateObject("r")->AddComponent<PauseRecorder>();
    platform.RequestQuit();
    // The quit is already pending, so no frame is counted, yet the component must still hear of it
    // once.
    EXPECT_EQ(RunFrames(ctx, platform, -1), 0);
    EXPECT_EQ(rec->log, std::vector<std::string>{"quit"});

    // Taken before the resize, so that the address comparison below can show whether the renderer
    // was replaced along with the surface.
    Renderer& renderer = platform.renderer();
    ctx.screenWidth = 300;
    ctx.screenHeight = 200;
    const std::string shot = testing::TempDir() + "quillfen_headless_small.png";
    ASSERT_TRUE(platform.SaveScreenshot(ctx, shot));
    EXPECT_EQ(platform.surface()->w, 300) << "the offscreen surface follows the screen size";
    EXPECT_EQ(&platform.renderer(), &renderer) << "and the renderer stays the same object";
    platform.Present(ctx);
    // A lower bound: one frame was drawn before the resize, and at least one more must follow it,
    // whether or not the screenshot counts as one.
    EXPECT_GE(renderer.stats().framesDrawn, 2u) << "the new surface gets a frame";
    std::remove(shot.c_str());
}

TEST(RenderPlatform, SdlEventsFeedInputInDrawablePixels) {
    // Must come before the platform is built, since SDL picks its video driver when video starts.
    // The dummy driver needs no display, and the final 1 replaces a value already set.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    // Declared before the platform, which is built on it, so it is destroyed after the platform.
    Context ctx;
    std::unique_ptr<SdlPlatform> platform;
    try {
        platform = std::make_unique<SdlPlatform>(ctx);
    } catch (const std::exception& e) {
        // Where SDL cannot start, the test is skipped, not failed. The skip returns from the test,
        // so the pointer is set in everything below.
        GTEST_SKIP() << e.what();
    }
    EXPECT_FALSE(ctx.headless);
    EXPECT_TRUE(platform->softwareRendering()) << platform->rendererName();
    EXPECT_GT(ctx.screenWidth, 0);
    auto* rec = ctx.CreateObject("r")->AddComponent<PauseRecorder>();
    Input& in = ctx.input;

    ASSERT_TRUE(platform->HandleEvent(ctx, Mouse(SDL_MOUSEMOTION, 10, 20)));
    EXPECT_EQ(in.mousePosition(), (Vec2{10, 20}));
    platform->HandleEvent(ctx, Mouse(SDL_MOUSEBUTTONDOWN, 30, 40));
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButton(0));
    ctx.Step(1 / 60.0f);
    EXPECT_FALSE(in.GetMouseButtonDown(0)) << "one frame only";
    platform->HandleEvent(ctx, Mouse(SDL_MOUSEBUTTONUP, 31, 41));
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_FALSE(in.GetMouseButton(0));
    // Ends the frame of the mouse release. Without it that release would still be reported when
    // the second finger is checked, and GetMouseButtonUp would be true for the wrong reason.
    ctx.Step(1 / 60.0f);

    // The first finger is pointer 0, at the finger's share of the screen; others are ignored.
    platform->HandleEvent(ctx, Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_EQ(in.mousePosition(),
              (Vec2{static_cast<float>(ctx.screenWidth) * 0.5f, static_cast<float>(ctx.screenHeight) * 0.25f}));
    // Finger 8 goes down and up while finger 7 holds the pointer. Its events must neither move the
    // pointer nor release it; only the up event with id 7 does that.
    platform->HandleEvent(ctx, Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
    platform->HandleEvent(ctx, Finger(SDL_FINGERUP, 8, 0.9f, 0.9f));
    EXPECT_EQ(in.mousePosition(),
              (Vec2{static_cast<float>(ctx.screenWidth) * 0.5f, static_cast<float>(ctx.screenHeight) * 0.25f}));
    EXPECT_FALSE(in.GetMouseButtonUp(0));
    platform->HandleEvent(ctx, Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    ctx.Step(1 / 60.0f);

    platform->HandleEvent(ctx, Key(SDLK_ESCAPE));
    EXPECT_TRUE(in.backPressed());
    SDL_Event bg{};
    bg.type = SDL_APP_DIDENTERBACKGROUND;
    platform->HandleEvent(ctx, bg);
    // The second background event must add no second "pause": the log expected below holds one
    // only.
    platform->HandleEvent(ctx, bg);
    bg.type = SDL_APP_DIDENTERFOREGROUND;
    platform->HandleEvent(ctx, bg);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(platform->HandleEvent(ctx, quit));
    EXPECT_EQ(rec->log, (std::vector<std::string>{"pause", "resume", "quit"}));

    // The window draws through the same renderer, and only when the frame changes.
    EXPECT_TRUE(platform->renderer().Render(ctx));
    EXPECT_FALSE(platform->renderer().Render(ctx));
}

// What tools read of the window: the right button, keys by name with their modifiers, and a
// guard that may keep the window open when it is closed.
TEST(RenderPlatform, SdlRightButtonNamedKeysAndTheQuitGuard) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    Context ctx;
    std::unique_ptr<SdlPlatform> platform;
    try {
        platform = std::make_unique<SdlPlatform>(ctx);
    } catch (const std::exception& e) {
        GTEST_SKIP() << e.what();
    }
    Input& in = ctx.input;
    SDL_Event right = Mouse(SDL_MOUSEBUTTONDOWN, 12, 14);
    // SDL's right button number is mapped to index 1 in Input, while index 0 stays the left button
    // or the first finger.
    right.button.button = SDL_BUTTON_RIGHT;
    platform->HandleEvent(ctx, right);
    EXPECT_TRUE(in.GetMouseButtonDown(1));
    EXPECT_TRUE(in.GetMouseButton(1));
    EXPECT_FALSE(in.GetMouseButtonDown(0)) << "the right button is no tap";
    EXPECT_EQ(in.mousePosition(), (Vec2{12, 14}));
    SDL_Event ctrlZ = Key(SDLK_z), shiftOne = Key(SDLK_1);
    ctrlZ.key.keysym.mod = KMOD_LCTRL;
    shiftOne.key.keysym.mod = KMOD_RSHIFT;
    // The names carry no side, so left Ctrl gives "Ctrl" and right Shift gives "Shift". Letters
    // are in upper case, and a shifted digit keeps its key's name, not the character it would
    // type.
    for (const SDL_Event& e : {ctrlZ, shiftOne, Key(SDLK_p)}) platform->HandleEvent(ctx, e);
    EXPECT_EQ(in.keys(), (std::vector<std::string>{"Ctrl+Z", "Shift+1", "P"}));
    ctx.Step(1 / 60.0f);
    EXPECT_TRUE(in.keys().empty());
    EXPECT_FALSE(in.GetMouseButtonDown(1));
    right.type = SDL_MOUSEBUTTONUP;
    platform->HandleEvent(ctx, right);
    EXPECT_TRUE(in.GetMouseButtonUp(1));
    EXPECT_FALSE(in.GetMouseButton(1));

    int asked = 0;
    // Returns false on the first call (1 > 1) and true on the second (2 > 1), so one guard covers
    // both answers. The count also shows that each quit event asks once.
    ctx.quitGuard = [&asked] { return ++asked > 1; };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(platform->HandleEvent(ctx, quit)) << "the guard keeps the window";
    EXPECT_FALSE(platform->HandleEvent(ctx, quit)) << "and lets it go";
    EXPECT_EQ(asked, 2);
}

namespace {
// All window events share one SDL type; the kind within it tells focus, minimise and restore
// apart.
SDL_Event WindowEvent(Uint8 kind, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
}
SDL_Event Pad(Uint8 button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = button;
    return e;
}
}  // namespace

// Keys and gamepad buttons become navigation keys; a window out of focus or minimised
// stops the game's clock until both are over; the window's place is kept.
TEST(RenderPlatform, SdlKeysPauseAndPlacement) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    Context ctx;
    std::unique_ptr<SdlPlatform> platform;
    SdlPlatform::Options wide;
    // Wider than high on purpose, so that the placement check at the end can tell that these
    // options were followed.
    wide.width = 960;
    wide.height = 540;
    try {
        platform = std::make_unique<SdlPlatform>(ctx, wide);
    } catch (const std::exception& e) {
        GTEST_SKIP() << e.what();
    }
    Input& in = ctx.input;
    SDL_Event shiftTab = Key(SDLK_TAB);
    shiftTab.key.keysym.mod = KMOD_LSHIFT;
    // One frame takes all eight events, and the list must keep their order. Shift turns Tab from
    // Next into Previous; Return, Space and the pad's A all give Submit.
    for (const SDL_Event& e :
         {Key(SDLK_RIGHT), Key(SDLK_TAB), shiftTab, Key(SDLK_RETURN), Key(SDLK_SPACE),
          Pad(SDL_CONTROLLER_BUTTON_DPAD_UP), Pad(SDL_CONTROLLER_BUTTON_A), Pad(SDL_CONTROLLER_BUTTON_B)})
        platform->HandleEvent(ctx, e);
    EXPECT_EQ(in.navKeys(), (std::vector<NavKey>{NavKey::Right, NavKey::Next, NavKey::Previous, NavKey::Submit,
                                                 NavKey::Submit, NavKey::Up, NavKey::Submit, NavKey::Back}));
    EXPECT_TRUE(in.backPressed()) << "B is back";
    EXPECT_FALSE(in.pointerActive());
    ctx.Step(1 / 60.0f);
    EXPECT_TRUE(in.navKeys().empty());

    const double before = ctx.time.time;
    // Two separate reasons to pause are set here. Restoring the window ends only one, so the clock
    // must stay stopped until focus returns as well; a single flag cleared by either event would
    // fail here.
    platform->HandleEvent(ctx, WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    platform->HandleEvent(ctx, WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    ctx.Step(1 / 60.0f);
    platform->HandleEvent(ctx, WindowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_TRUE(ctx.applicationPaused()) << "still out of focus";
    ctx.Step(1 / 60.0f);
    EXPECT_EQ(ctx.time.time, before) << "no time passes while paused";
    platform->HandleEvent(ctx, WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(ctx.applicationPaused());
    ctx.Step(1 / 60.0f);
    EXPECT_GT(ctx.time.time, before);

    platform->HandleEvent(ctx, Mouse(SDL_MOUSEMOTION, 10, 20));
    EXPECT_TRUE(in.pointerActive()) << "the mouse is in use again";
    const auto placement = platform->placement();
    EXPECT_GT(placement.width, placement.height);
    EXPECT_FALSE(placement.fullscreen);
}

TEST(RenderPlatform, WindowPlacementRoundTripsAndIgnoresBadFiles) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("quillfen_window_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / kWindowFile;
    EXPECT_FALSE(LoadWindowPlacement(file)) << "no file yet";
    // The negative x must survive: a window may start left of the main display's origin.
    ASSERT_TRUE(SaveWindowPlacement(file, {-40, 30, 600, 1000, true}));
    const auto back = LoadWindowPlacement(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->x, -40);
    EXPECT_EQ(back->height, 1000);
    EXPECT_TRUE(back->fullscreen);
    // In turn: an empty file, an array instead of an object, a zero width, a number given as a
    // string, and a width too large for a 32-bit int.
    for (const char* bad :
         {"", "[1,2]", "{\"x\":1,\"y\":2,\"width\":0,\"height\":5}", "{\"x\":\"1\",\"y\":2,\"width\":3,\"height\":5}",
          "{\"x\":1,\"y\":2,\"width\":99999999999,\"height\":5}"}) {
        // The unnamed stream is closed at the end of this statement, so the text is on file before
        // it is loaded; opening it also empties what the last round wrote.
        std::ofstream(file) << bad;
        EXPECT_FALSE(LoadWindowPlacement(file)) << bad;
    }
    std::filesystem::remove_all(dir);
}

// Under a window manager the window lands a frame below and right of where it was
// asked for; the place saved is where to ask next time, so that it opens where it was
// left (a run asked at (375, 41) landed at (376, 61), moved to (201, 170)).
TEST(RenderPlatform, TheSavedPlaceIsWhereToAskForTheWindowNextTime) {
    struct Case {
        const char* name;
        int askedX, askedY, landedX, landedY;
        FrameOffset frame;
    } cases[] = {
        {"a title bar and a border", 375, 41, 376, 61, {1, 20}},
        {"no window manager", 375, 41, 375, 41, {0, 0}},
        {"the manager placed it itself", 375, 41, 40, 500, {0, 0}},
        {"a frame at the top-left corner", 0, 0, 4, 28, {4, 28}},
    };
    for (const auto& c : cases) {
        // The offset is landed minus asked: 376 - 375 = 1 and 61 - 41 = 20. In the third case the
        // differences are -335 and 459, which is no frame, so the offset must be zero.
        const FrameOffset frame = MeasureFrameOffset(c.askedX, c.askedY, c.landedX, c.landedY);
        EXPECT_EQ(frame, c.frame) << c.name;
        // Left where it landed: asked for there next time, it lands there again.
        const SdlPlatform::Placement asked = PlaceToAskFor({c.landedX, c.landedY, 529, 942, false}, frame);
        // Adding the frame back must give the landing place, so a window left alone does not creep
        // down and right with each start.
        EXPECT_EQ(asked.x + frame.x, c.landedX) << c.name;
        EXPECT_EQ(asked.y + frame.y, c.landedY) << c.name;
        EXPECT_EQ(asked.width, 529) << c.name;
    }
    // A window the player moved is corrected by the same frame: 201 - 1 = 200 and 170 - 20 = 150.
    const SdlPlatform::Placement moved = PlaceToAskFor({201, 170, 529, 942, false}, {1, 20});
    EXPECT_EQ(moved.x, 200);
    EXPECT_EQ(moved.y, 150);

    // Full screen that no window manager undoes leaves a window the size of the screen:
    // that is not a window to open next time.
    const DisplayBounds display{1280, 1024};
    // Only the size decides, not the position: both width and height must reach the display's, and
    // larger counts too.
    EXPECT_TRUE(CoversDisplay({375, 41, 1280, 1024, false}, display));
    EXPECT_TRUE(CoversDisplay({0, 0, 1300, 1100, false}, display));
    EXPECT_FALSE(CoversDisplay({375, 41, 529, 942, false}, display));
    EXPECT_FALSE(CoversDisplay({0, 0, 1280, 942, false}, display)) << "as wide as the screen, not as tall";
    EXPECT_FALSE(CoversDisplay({0, 0, 1280, 1024, false}, {})) << "no display known";
}
