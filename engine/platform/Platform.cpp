#include "engine/platform/Platform.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Context.h"
#if defined(__EMSCRIPTEN__)
#include "engine/platform/web/WebPlatform.h"
#endif

namespace Quillfen::Engine {

namespace {
// A window's game runs in whole frames of this step, as a headless one does: the time a
// shown frame took is run as that many frames (quiet ones together), so that the same
// input in the same frames plays the same game in a window and headless (a replay).
constexpr float kFixedFrame = 1.0f / 60.0f;
constexpr int kMostFramesAtOnce = 6;  // 0.1 s: a stall is not a time jump
}  // namespace

long RunFrames(Context& ctx, Platform& platform, long maxFrames) {
#if defined(__EMSCRIPTEN__)
    // A page's frames are the browser's to call: this returns to it and never comes back.
    if (!platform.headless()) RunBrowserFrames(ctx, platform, maxFrames);
#endif
    long frames = 0;
    double owed = 0;  // seconds of real time not yet run as frames
    while (maxFrames < 0 || frames < maxFrames) {
        const float dt = platform.NextFrameDelta();
        if (!platform.PumpEvents(ctx)) break;
        if (platform.headless()) {
            ctx.Step(dt);
        } else {
            owed += dt;
            int due = static_cast<int>(std::floor(owed / kFixedFrame + 0.5));
            // Input is taken at once, even when the frame came a little early.
            if (due < 1 && ctx.input.anyEvent()) due = 1;
            due = std::clamp(due, 0, kMostFramesAtOnce);
            owed = std::clamp(owed - due * static_cast<double>(kFixedFrame), -static_cast<double>(kFixedFrame),
                              static_cast<double>(kFixedFrame));
            while (due > 0) due -= ctx.FastStep(kFixedFrame, due);
        }
        platform.Present(ctx);
        ++frames;
    }
    return frames;
}

}  // namespace Quillfen::Engine
