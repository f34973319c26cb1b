#pragma once
#include <emscripten.h>

#include "engine/platform/sdl/SdlPlatform.h"

namespace Quillfen::Engine {

// The game on a web page: SDL's canvas, mouse, touch and keyboard as on the desktop
// (SdlPlatform), with what differs in a browser:
// - frames are the page's: the browser calls the loop back (RunBrowserFrames), a frame
//   never waits, and a still screen asks for no animation frames at all: it wakes on a
//   timer when a timed task is due (and a few times a second for components' Update),
//   and at once on input;
// - the game pauses when the tab is hidden (not when the page merely loses the focus:
//   a visible game keeps going), and comes back when it is shown;
// - full screen is the page's (a button of the page asks for it).
class WebPlatform final : public SdlPlatform {
public:
    WebPlatform(Context& ctx, const Options& options);

    bool PumpEvents(Context& ctx) override;
    float NextFrameDelta() override;
    void Present(Context& ctx) override;

    // The tab was hidden or shown (the page's visibilitychange).
    void SetHidden(Context& ctx, bool hidden);
    bool hidden() const { return hidden_; }
    // Nothing drawn and no input for idleAfterFrames frames: the loop may sleep.
    bool still() const { return stillFrames_ >= idleAfterFrames; }
    // A looping decoration moved within the last second (it steps at kIdleMotionRate).
    bool decorating() const { return decoratedAt_ > 0 && emscripten_get_now() - decoratedAt_ < 1000.0; }
    // Input arrived since the last frame.
    void Woken() { stillFrames_ = 0; }

private:
    double lastTime_ = 0;     // ms, the page's clock
    double decoratedAt_ = 0;  // ms, when a decoration last moved
    int stillFrames_ = 0;
    bool idleStep_ = false;  // the frame steps only an idle animation (no input, no tween)
    bool hidden_ = false;
    bool shownCursor_ = true;
};

// Runs the game loop from the browser's event loop and returns to it: the call never
// comes back (the context and the platform must outlive the caller's frame, on the heap).
// Stops after maxFrames frames when it is not negative.
[[noreturn]] void RunBrowserFrames(Context& ctx, Platform& platform, long maxFrames);

}  // namespace Quillfen::Engine
