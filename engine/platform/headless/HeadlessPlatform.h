#pragma once
#include <memory>
#include <string>

#include "engine/platform/Platform.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace Quillfen::Engine {

// No display server, no sound card: SDL's dummy drivers, fixed-step virtual
// time and a software renderer drawing into a surface the size of the
// context's screen. Frames are drawn only when asked (a screenshot, or every
// frame with renderEveryFrame); input comes from Input's Inject calls.
class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(Context& ctx, float fixedDelta = 1.0f / 60.0f);
    ~HeadlessPlatform() override;

    bool PumpEvents(Context& ctx) override;
    float NextFrameDelta() override { return fixedDelta; }
    void Present(Context& ctx) override;
    bool SaveScreenshot(Context& ctx, const std::string& path) override;
    Renderer& renderer() override { return *renderer_; }
    bool headless() const override { return true; }

    void RequestQuit() { quitRequested_ = true; }

    float fixedDelta;
    bool renderEveryFrame = false;

    // The frame drawn last (ARGB8888), for tests that look at pixels.
    SDL_Surface* surface() const { return surface_; }

private:
    void EnsureSurface(Context& ctx);

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    bool videoStarted_ = false;
    bool quitRequested_ = false;
};

}  // namespace Quillfen::Engine
