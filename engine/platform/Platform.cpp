#include "engine/platform/Platform.h"

#include "engine/scene/Context.h"

namespace Quillfen::Engine {

long RunFrames(Context& ctx, Platform& platform, long maxFrames) {
    long frames = 0;
    while (maxFrames < 0 || frames < maxFrames) {
        const float dt = platform.NextFrameDelta();
        if (!platform.PumpEvents(ctx)) break;
        ctx.Step(dt);
        platform.Present(ctx);
        ++frames;
    }
    return frames;
}

}  // namespace Quillfen::Engine
