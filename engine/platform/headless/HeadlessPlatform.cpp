/*
 * Runs the game without a display, on SDL's dummy drivers with a software renderer drawing into a
 * memory surface. EnsureSurface builds that surface, its SDL renderer and the Renderer on top; the
 * constructor calls it once, and Present and SaveScreenshot call it again before drawing, so a
 * changed screen size is picked up there.
 */
#include "engine/platform/headless/HeadlessPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>

#include "engine/render/Renderer.h"
#include "engine/scene/Context.h"

namespace Quillfen::Engine {

HeadlessPlatform::HeadlessPlatform(Context& ctx, float fixedDelta_) : fixedDelta(fixedDelta_) {
    // SDL reads the driver names as a subsystem starts, so both are set before video does.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    videoStarted_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    ctx.headless = true;
    EnsureSurface(ctx);
}

HeadlessPlatform::~HeadlessPlatform() {
    // Users go before what they use: Renderer's textures belong to the SDL renderer, which draws
    // into the surface.
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void HeadlessPlatform::EnsureSurface(Context& ctx) {
    const int w = std::max(1, ctx.screenWidth), h = std::max(1, ctx.screenHeight);
    if (surface_ && surface_->w == w && surface_->h == h) return;
    // A new size: a new surface and SDL renderer; our Renderer stays (its
    // textures belonged to the old SDL renderer and go first).
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // The members are replaced only once both new objects exist, so a throw here or below leaves
    // the old pair in use.
    if (!surface) throw std::runtime_error(std::string("offscreen surface: ") + SDL_GetError());
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    if (!sdl) {
        SDL_FreeSurface(surface);
        throw std::runtime_error(std::string("software renderer: ") + SDL_GetError());
    }
    if (renderer_) {
        renderer_->SetRenderer(sdl);
    } else {
        renderer_ = std::make_unique<Renderer>(sdl);
        renderer_->SetPresent(false);
        renderer_->SetRetained(true);  // the surface keeps its pixels
    }
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    // A pointer taken earlier from surface() dangles after this.
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = surface;
    sdlRenderer_ = sdl;
}

bool HeadlessPlatform::PumpEvents(Context& ctx) {
    if (quitRequested_ || ctx.quitRequested) {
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
