// A start's copy of the home landscape (1200 x 960 for a 540 x 960 window) from
// its cache file into a texture of the software renderer, as a window's start
// does it, against rasterising it.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <filesystem>
#include <string>

#include "engine/render/SpriteTextures.h"
#include "engine/services/Assets.h"

using namespace Quillfen::Engine;

namespace {

struct Target {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    Assets assets;
    std::string dir = (std::filesystem::temp_directory_path() / "quillfen_bench_sprite_cache").string();
    Target() { assets.SetRoot(Assets::Locate("", nullptr)); }
    ~Target() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        std::filesystem::remove_all(dir);
    }
};

void Landscape(benchmark::State& state, bool cached) {
    Target t;
    if (cached) {
        SpriteTextures fill(t.renderer);
        fill.SetDiskCache(t.dir);
        fill.BeginFrame(-1, 540, 960);
        fill.Get(t.assets, "Home_Landscape", 1200, 960);
    }
    for (auto _ : state) {
        SpriteTextures sprites(t.renderer);
        if (cached) sprites.SetShippedCaches({t.dir});
        sprites.BeginFrame(-1, 540, 960);
        benchmark::DoNotOptimize(sprites.Get(t.assets, "Home_Landscape", 1200, 960).texture);
        state.counters["rasterised"] = static_cast<double>(sprites.rasterisations());
    }
}

void BM_HomeLandscapeFromCache(benchmark::State& state) { Landscape(state, true); }
void BM_HomeLandscapeRasterised(benchmark::State& state) { Landscape(state, false); }

}  // namespace

BENCHMARK(BM_HomeLandscapeFromCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomeLandscapeRasterised)->Unit(benchmark::kMillisecond);
