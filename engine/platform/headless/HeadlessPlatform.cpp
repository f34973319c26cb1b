#include "engine/platform/headless/HeadlessPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>

#include "engine/Context.h"
#include "engine/Renderer.h"

namespace Quillfen::Engine {

HeadlessPlatform::HeadlessPlatform(Context& ctx, float fixedDelta_) : fixedDelta(fixedDelta_) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    videoStarted_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    ctx.headless = true;
    EnsureSurface(ctx);
}

HeadlessPlatform::~HeadlessPlatform() {
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void HeadlessPlatform::EnsureSurface(Context& ctx) {
    const int w = std::max(1, ctx.screenWidth), h = std::max(1, ctx.screenHeight);
    if (surface_ && surface_->w == w && surface_->h == h) return;
    // A new size: textures belong to the SDL renderer, so the caches go with it.
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) throw std::runtime_error(std::string("offscreen surface: ") + SDL_GetError());
    sdlRenderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdlRenderer_) throw std::runtime_error(std::string("software renderer: ") + SDL_GetError());
    renderer_ = std::make_unique<Renderer>(sdlRenderer_);
    renderer_->SetPresent(false);
}

bool HeadlessPlatform::PumpEvents(Context& ctx) {
    if (quitRequested_) {
        ctx.ApplicationQuit();
        return false;
    }
    return true;
}

void HeadlessPlatform::Present(Context& ctx) {
    if (!renderEveryFrame) return;
    EnsureSurface(ctx);
    renderer_->Render(ctx);
}

bool HeadlessPlatform::SaveScreenshot(Context& ctx, const std::string& path) {
    EnsureSurface(ctx);
    return renderer_->SaveScreenshot(ctx, path);
}

}  // namespace Quillfen::Engine
