#pragma once
#include <string>

namespace Quillfen::Engine {

class Context;
class Renderer;

// Where a game runs: a window with a real clock (SdlPlatform) or virtual time
// without a display (HeadlessPlatform). The game loop is the same for both.
class Platform {
public:
    virtual ~Platform() = default;

    // Feeds pending input into the context's Input. False when the game should quit
    // (the context's ApplicationQuit has run by then).
    virtual bool PumpEvents(Context& ctx) = 0;
    // Seconds for the next frame; a windowed platform waits here for its frame slot.
    virtual float NextFrameDelta() = 0;
    // Shows the frame when it changed (headless: only when asked to render every frame).
    virtual void Present(Context& ctx) = 0;
    // Draws the current frame and writes it to a PNG.
    virtual bool SaveScreenshot(Context& ctx, const std::string& path) = 0;
    virtual Renderer& renderer() = 0;
    virtual bool headless() const = 0;
};

// The game loop: events, frame time, Step, present. Runs maxFrames frames, or
// until the platform says quit when maxFrames is negative. Returns the frames run.
long RunFrames(Context& ctx, Platform& platform, long maxFrames = -1);

}  // namespace Quillfen::Engine
