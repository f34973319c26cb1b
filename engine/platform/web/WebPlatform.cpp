#include "engine/platform/web/WebPlatform.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <exception>

#include "engine/render/Renderer.h"
#include "engine/scene/Context.h"

namespace Quillfen::Engine {

WebPlatform::WebPlatform(Context& ctx, const Options& options) : SdlPlatform(ctx, options) {
    lastTime_ = emscripten_get_now();
}

bool WebPlatform::PumpEvents(Context& ctx) {
    if (ctx.systemCursorVisible != shownCursor_) {
        shownCursor_ = ctx.systemCursorVisible;
        SDL_ShowCursor(shownCursor_ ? SDL_ENABLE : SDL_DISABLE);
    }
    if (ctx.quitRequested) {
        ctx.ApplicationQuit();
        return false;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        stillFrames_ = 0;
        if (e.type == SDL_QUIT) continue;  // a page is closed by its tab (see pagehide)
        if (e.type == SDL_WINDOWEVENT) {
            // A visible page that lost the focus keeps playing; hiding is the page's call.
            const auto w = e.window.event;
            if (w == SDL_WINDOWEVENT_FOCUS_LOST || w == SDL_WINDOWEVENT_FOCUS_GAINED ||
                w == SDL_WINDOWEVENT_MINIMIZED || w == SDL_WINDOWEVENT_RESTORED || w == SDL_WINDOWEVENT_HIDDEN ||
                w == SDL_WINDOWEVENT_SHOWN)
                continue;
        }
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) continue;  // the browser's own key
        HandleEvent(ctx, e);
    }
    idleStep_ = ctx.OnlyIdleAnimation();  // before the step: what it draws is that animation's
    return true;
}

float WebPlatform::NextFrameDelta() {
    const double now = emscripten_get_now();
    const double dt = (now - lastTime_) / 1000.0;
    lastTime_ = now;
    return std::clamp(static_cast<float>(dt), 0.0f, 0.1f);  // a hidden tab's hours are not a time jump
}

void WebPlatform::Present(Context& ctx) {
    const auto drawn = renderer().stats().framesDrawn;
    SdlPlatform::Present(ctx);
    if (renderer().stats().framesDrawn == drawn) {
        ++stillFrames_;
        return;
    }
    if (drawn == 0)
        EM_ASM({
            if (Module.onFirstFrame) Module.onFirstFrame();
        });
    if (renderer().lastFrameIdleOnly() && ctx.tweens.Count() == 0) {
        // Only a looping decoration moved: for the pace of frames a still one (as on the desktop).
        ++stillFrames_;
        decoratedAt_ = emscripten_get_now();
    } else if (idleStep_) {
        // A step of an idle animation (a hint breathing, from timers at the idle rate),
        // its last one too: when it ends the page is as still as before it began, and
        // asks for no animation frames to settle.
        stillFrames_ = std::max(stillFrames_ + 1, idleAfterFrames);
    } else {
        stillFrames_ = 0;
    }
}

void WebPlatform::SetHidden(Context& ctx, bool hidden) {
    if (hidden_ == hidden) return;
    hidden_ = hidden;
    stillFrames_ = 0;
    if (ctx.applicationPaused() != hidden) ctx.ApplicationPause(hidden);
    if (!hidden) lastTime_ = emscripten_get_now();
}

namespace {

// The page's one game loop; the browser's callbacks find it here.
struct BrowserLoop {
    Context* ctx = nullptr;
    Platform* platform = nullptr;
    WebPlatform* web = nullptr;
    long maxFrames = -1;
    long frames = 0;
    bool stopped = false;
    bool frameRequested = false;  // an animation frame is asked for
    long timer = 0;               // a wake-up timer is set (its id)
    double lastFrameMs = 0;       // how long the last frame took
};
BrowserLoop* loop = nullptr;

void Schedule();

void RunOneFrame();

// A still screen's wake-up (a timed task, components' Update, an idle animation's step)
// runs its frame at once: it asks the browser for no animation frame. Should the frame
// move anything, the next one is an animation frame again.
void OnTimer(void*) {
    loop->timer = 0;
    if (loop->frameRequested || loop->stopped || (loop->web && loop->web->hidden())) return;
    RunOneFrame();
    Schedule();
}

void RunOneFrame() {
    BrowserLoop& l = *loop;
    const double start = emscripten_get_now();
    try {
        const float dt = l.platform->NextFrameDelta();
        if (!l.platform->PumpEvents(*l.ctx)) {
            l.stopped = true;
            return;
        }
        l.ctx->Step(dt);
        l.platform->Present(*l.ctx);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillfen: %s\n", e.what());
        l.stopped = true;
        return;
    }
    ++l.frames;
    l.lastFrameMs = emscripten_get_now() - start;
    if (l.maxFrames >= 0 && l.frames >= l.maxFrames) l.stopped = true;
}

EM_BOOL OnAnimationFrame(double, void*) {
    loop->frameRequested = false;
    if (loop->stopped || (loop->web && loop->web->hidden())) return EM_FALSE;
    RunOneFrame();
    Schedule();
    return EM_FALSE;
}

// The next frame: at once while anything moves; at rest, when the next timed task is due
// (or the idle animation's next step), and a few times a second at most otherwise.
void Schedule() {
    BrowserLoop& l = *loop;
    if (l.stopped || l.frameRequested || l.timer) return;
    if (l.web && l.web->hidden()) return;
    if (!l.web || !(l.web->still() || l.ctx->OnlyIdleAnimation())) {
        l.frameRequested = true;
        emscripten_request_animation_frame(OnAnimationFrame, nullptr);
        return;
    }
    const int fps = l.ctx->time.targetFrameRate > 0 ? std::min(l.ctx->time.targetFrameRate, 1000) : 60;
    const bool idleAnimation = l.ctx->OnlyIdleAnimation();  // it moves at the idle rate
    const int still = l.web->decorating() ? SdlPlatform::kIdleMotionRate : SdlPlatform::kStillRate;
    const int most =
        idleAnimation ? std::max(1, fps / l.web->idleFrameRate) : std::max(fps / l.web->idleFrameRate, fps / still);
    const int frames = std::max(1, l.ctx->FramesUntilNextEvent(1.0f / static_cast<float>(fps), most));
    l.timer = emscripten_set_timeout(OnTimer, 1000.0 * frames / fps, nullptr);
}

}  // namespace

void RunBrowserFrames(Context& ctx, Platform& platform, long maxFrames) {
    static BrowserLoop state;
    state = BrowserLoop{};
    state.ctx = &ctx;
    state.platform = &platform;
    state.web = dynamic_cast<WebPlatform*>(&platform);
    state.maxFrames = maxFrames;
    loop = &state;
    if (maxFrames != 0) Schedule();
    // Back to the browser; the context and the platform live on.
    emscripten_exit_with_live_runtime();
    __builtin_unreachable();
}

}  // namespace Quillfen::Engine

// The page's calls into the loop (see the page's platform script).
extern "C" {

// Input (or a resize) arrived: a sleeping loop draws the next animation frame.
EMSCRIPTEN_KEEPALIVE void quillfen_wake() {
    using namespace Quillfen::Engine;
    if (!loop || loop->stopped) return;
    if (loop->web) loop->web->Woken();
    if (loop->timer) {
        emscripten_clear_timeout(loop->timer);
        loop->timer = 0;
    }
    if (!loop->frameRequested && !(loop->web && loop->web->hidden())) {
        loop->frameRequested = true;
        emscripten_request_animation_frame(OnAnimationFrame, nullptr);
    }
}

// The tab was hidden (1) or shown (0).
EMSCRIPTEN_KEEPALIVE void quillfen_set_hidden(int hidden) {
    using namespace Quillfen::Engine;
    if (!loop || !loop->web) return;
    loop->web->SetHidden(*loop->ctx, hidden != 0);
    if (!hidden) quillfen_wake();
}

// The page is going away (closed, reloaded or navigated off): the quit hooks run, as when
// a window is closed. Every value the game has written is already in the page's store.
EMSCRIPTEN_KEEPALIVE void quillfen_page_hide() {
    using namespace Quillfen::Engine;
    if (!loop || loop->stopped) return;
    loop->stopped = true;
    loop->ctx->ApplicationQuit();
}

// Frames the loop has run, and of them the ones that drew something (the benchmark's).
EMSCRIPTEN_KEEPALIVE long quillfen_frames_run() {
    using namespace Quillfen::Engine;
    return loop ? loop->frames : 0;
}
EMSCRIPTEN_KEEPALIVE double quillfen_frames_drawn() {
    using namespace Quillfen::Engine;
    return loop ? static_cast<double>(loop->platform->renderer().stats().framesDrawn) : 0;
}
// How long the last frame took to run, in milliseconds.
EMSCRIPTEN_KEEPALIVE double quillfen_last_frame_ms() {
    using namespace Quillfen::Engine;
    return loop ? loop->lastFrameMs : 0;
}
}
