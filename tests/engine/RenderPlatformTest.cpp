#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/Context.h"
#include "engine/Renderer.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlPlatform.h"

using namespace Quillfen::Engine;

namespace {

struct PauseRecorder : Component {
    std::vector<std::string> log;
    void OnApplicationPause(bool paused) override { log.push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { log.push_back("quit"); }
};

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
    EXPECT_NEAR(ctx.time.time, 0.5, 1e-5);
    EXPECT_EQ(platform.renderer().stats().framesDrawn, 0u) << "no frame drawn unless asked";
    platform.renderEveryFrame = true;
    RunFrames(ctx, platform, 3);
    EXPECT_EQ(platform.renderer().stats().framesDrawn, 1u) << "then only when something changed";
    EXPECT_EQ(platform.renderer().stats().framesSkipped, 2u);

    auto* rec = ctx.CreateObject("r")->AddComponent<PauseRecorder>();
    platform.RequestQuit();
    EXPECT_EQ(RunFrames(ctx, platform, -1), 0);
    EXPECT_EQ(rec->log, std::vector<std::string>{"quit"});

    Renderer& renderer = platform.renderer();
    ctx.screenWidth = 300;
    ctx.screenHeight = 200;
    const std::string shot = testing::TempDir() + "quillfen_headless_small.png";
    ASSERT_TRUE(platform.SaveScreenshot(ctx, shot));
    EXPECT_EQ(platform.surface()->w, 300) << "the offscreen surface follows the screen size";
    EXPECT_EQ(&platform.renderer(), &renderer) << "and the renderer stays the same object";
    platform.Present(ctx);
    EXPECT_GE(renderer.stats().framesDrawn, 2u) << "the new surface gets a frame";
    std::remove(shot.c_str());
}

TEST(RenderPlatform, SdlEventsFeedInputInDrawablePixels) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    Context ctx;
    std::unique_ptr<SdlPlatform> platform;
    try {
        platform = std::make_unique<SdlPlatform>(ctx);
    } catch (const std::exception& e) {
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
    ctx.Step(1 / 60.0f);

    // The first finger is pointer 0, at the finger's share of the screen; others are ignored.
    platform->HandleEvent(ctx, Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_EQ(in.mousePosition(), (Vec2{ctx.screenWidth * 0.5f, ctx.screenHeight * 0.25f}));
    platform->HandleEvent(ctx, Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
    platform->HandleEvent(ctx, Finger(SDL_FINGERUP, 8, 0.9f, 0.9f));
    EXPECT_EQ(in.mousePosition(), (Vec2{ctx.screenWidth * 0.5f, ctx.screenHeight * 0.25f}));
    EXPECT_FALSE(in.GetMouseButtonUp(0));
    platform->HandleEvent(ctx, Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    ctx.Step(1 / 60.0f);

    platform->HandleEvent(ctx, Key(SDLK_ESCAPE));
    EXPECT_TRUE(in.backPressed());
    SDL_Event bg{};
    bg.type = SDL_APP_DIDENTERBACKGROUND;
    platform->HandleEvent(ctx, bg);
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
