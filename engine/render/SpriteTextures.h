#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/render/LruCache.h"
#include "engine/scene/Math.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace Quillfen::Engine {

class Assets;

// Sprite textures for one SDL renderer. SVGs are rasterised at the whole-pixel
// size they are drawn, so a sprite at rest is copied without scaling (crisp,
// and several times cheaper on the software renderer than a scaled copy);
// textures live in a bounded least-recently-used cache. PNGs load once at
// their own size. While sizes change every frame (a pop, a squash), a time
// budget per frame limits new rasterisations and the nearest cached size
// stands in. A window may rasterise its large pictures off the frame's path
// (SetBackgroundRasterising).
class SpriteTextures {
public:
    struct Lookup {
        SDL_Texture* texture = nullptr;
        bool exact = true;    // false when a nearby size stood in (see BeginFrame)
        bool opaque = false;  // every pixel fully opaque: it may be copied without blending
    };

    explicit SpriteTextures(SDL_Renderer* renderer, size_t maxTextures = 1024, size_t maxBytes = 160u << 20);
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // New rasterisations stop for this frame once they have taken `budgetMs`
    // milliseconds, as long as another size of the sprite can stand in
    // (negative: no limit). A texture is never made larger than twice the
    // screen's longer side (screenW x screenH, when given): a sprite drawn
    // beyond that is stretched from a smaller texture, and debug builds say so
    // once per sprite.
    void BeginFrame(double budgetMs, int screenW = 0, int screenH = 0);

    // The texture for `name` drawn at w x h pixels (rounded to whole pixels);
    // null when the sprite is missing or unreadable.
    //
    // With an orientation (1 to 7: `quarterTurns` counter-clockwise as seen on
    // the screen, plus kMirrored for a mirror image left to right before the
    // turn), the picture at that size turned: a link lying on its side is
    // copied 1:1 instead of turned on every draw. Null for a PNG, and (not
    // exact) when this frame has no time left to make it: the upright picture
    // turned on the way stands in.
    static constexpr int kMirrored = 4;
    static int Orientation(int quarterTurns, bool mirrored) { return (quarterTurns & 3) | (mirrored ? kMirrored : 0); }
    Lookup Get(const Assets& assets, const std::string& name, float w, float h, int orientation = 0);

    // Large rasterisations are kept as raw pixels in `dir` (empty: nowhere), so
    // the next start copies the first screen's big pictures instead of
    // rasterising them again; the files are named by the SVG's content, its
    // size and the rasteriser's version, and only the latest `keep` are kept.
    void SetDiskCache(std::string dir, size_t keep = 8) {
        diskCache_ = std::move(dir);
        diskCacheKeep_ = keep;
        filesListed_ = false;
    }
    // Read-only folders of the same files, looked in first: the package ships
    // the first screen's pictures for the usual window sizes. A file there
    // matches only the same SVG, size and rasteriser, as in the writable one.
    void SetShippedCaches(std::vector<std::string> dirs) {
        shippedCaches_ = std::move(dirs);
        filesListed_ = false;
    }
    // Writes the pictures rasterised since the last call into the writable
    // folder: called once a frame is up, so the files cost that frame nothing.
    void WritePendingCache();
    bool cachePending() const { return !pending_.empty(); }

    // A large SVG drawn unturned (a map's landscape, many screens high) is kept
    // as rows of tiles kTileRows pixels high, each rasterised only when a part
    // of it is drawn: the rows of the whole picture at that size, so they meet
    // without a seam.
    static constexpr int kTileRows = 512;
    // Whether `name` drawn at w x h pixels is drawn as tiles.
    bool Tiled(const Assets& assets, const std::string& name, float w, float h);
    // Row `row` of those tiles of `name` drawn at pw x ph whole pixels (the
    // last row may be lower); null when missing. With `later` (rasterising in
    // the background, and a TileStandIn to show meanwhile), a tile not made yet
    // is queued for the worker and comes back null and not exact.
    Lookup GetTile(const Assets& assets, const std::string& name, int pw, int ph, int row, bool later = false);
    bool HasTile(const std::string& name, int pw, int ph, int row);
    // The whole picture at the nearest size in memory or in a file, to show
    // from while its tiles at pw x ph are made in the background; null when
    // there is none (the tiles are then rasterised in the frame).
    Lookup TileStandIn(const Assets& assets, const std::string& name, int pw, int ph);
    bool rasterisingLater() const { return worker_ != nullptr; }

    // A large picture (a screen's backdrop, a popup's panel) that no file holds
    // at the size drawn is rasterised on a worker thread instead of in the
    // frame: until it is ready the nearest picture at hand stands in (another
    // size in memory or in a file, else a quick rasterisation at a quarter of
    // the size) and Get says it is not exact, so the frame is drawn again.
    // Off by default: a headless run draws each picture at once. A frame at
    // full quality (BeginFrame with no budget) never waits for the worker.
    void SetBackgroundRasterising(bool on);
    // Pictures queued or being rasterised on the worker thread.
    bool rasterisingInBackground() const;
    // Waits for the worker's pictures and takes them in (tests, benchmarks).
    void FinishBackground();

    // Lets go of every texture the frame since BeginFrame did not use: sizes
    // an animation passed through, once the picture is at rest.
    void DropUnusedThisFrame() { cache_.DropUnusedThisRound(); }
    // The same, keeping the most recently used of those textures while all of
    // them hold at most `keepBytes` (the sizes the next move's bursts and pops
    // pass through again).
    void DropUnusedThisFrameBeyond(size_t keepBytes) { cache_.DropUnusedThisRoundBeyond(keepBytes); }

    void Clear();
    // Drops every texture and draws with another SDL renderer from now on.
    void SetRenderer(SDL_Renderer* renderer);
    size_t textureCount() const { return cache_.size(); }
    size_t bytes() const { return cache_.bytes(); }
    long rasterisations() const { return rasterisations_; }
    bool IsMissing(const std::string& name) const;

private:
    struct Source {
        bool missing = false;
        bool svg = false;
        std::string bytes;
        Vec2 native{};
        std::vector<std::pair<int, int>> sizes;  // cached sizes in pixels (0 x 0 for a PNG)
        bool warnedOversize = false;
        mutable std::string fileKey;  // the first part of its cache files' names, once worked out
    };
    struct Key {
        std::string name;
        int w, h;
        int orientation = 0;  // of the picture rasterised at w x h (see Get)
        bool operator==(const Key&) const = default;
    };
    struct Job;
    class Worker;
    struct CachedFile {  // a picture's file at another size, to stand in
        int w, h;
        std::string path;
        bool own;  // in the writable folder
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            // In 64 bits on every target (size_t is 32 bits wide in the page).
            const uint64_t size = (static_cast<uint64_t>(k.w) << 20 ^ static_cast<uint64_t>(k.h) ^
                                   static_cast<uint64_t>(k.orientation) << 40) *
                                  static_cast<uint64_t>(0x9E3779B97F4A7C15ull);
            return std::hash<std::string>()(k.name) ^ static_cast<size_t>(size ^ size >> 32);
        }
    };

    Source& SourceOf(const Assets& assets, const std::string& name);
    Lookup Find(const Assets& assets, const std::string& name, float w, float h, bool later, bool standIn = true,
                int orientation = 0);
    SDL_Texture* Make(const Source& src, int w, int h, size_t& bytes, int orientation = 0);
    // The size an SVG drawn at w x h is rasterised at (its own aspect, within the side limit).
    std::pair<int, int> RasterSize(const Source& src, int w, int h) const;
    // The texture from a file of the shipped or writable folders, if one holds the picture;
    // `writable` is where a fresh rasterisation's file goes (empty: none).
    SDL_Texture* FromFiles(const Source& src, int rw, int rh, std::string& writable);
    SDL_Texture* Finish(SDL_Surface* surface, size_t& bytes, int orientation = 0);
    // The texture for a surface in the screen's channel order, in an orientation; notes whether it is opaque.
    SDL_Texture* TextureOf(SDL_Surface* surface, int orientation) const;
    // Queues the picture for the worker and returns what stands in meanwhile.
    Lookup Later(const Source& src, const std::string& name, int pw, int ph, bool standIn = true);
    // The nearest size in memory, else from the nearest file (kept in memory from then on).
    Lookup Nearest(Source& src, const std::string& name, int pw, int ph);
    void TakeBackground();  // the worker's finished pictures into the cache
    const CachedFile* NearestFile(const Source& src, int rw, int rh);
    static double SizeScore(std::pair<int, int> have, int pw, int ph);
    static std::string TileName(const std::string& name, int pw, int ph, int row);
    int SideLimit() const;
    std::string DiskCacheName(const Source& src, int w, int h);
    SDL_Texture* LoadCached(const std::string& path, int w, int h, bool own, bool touch) const;
    void WriteCached(const std::string& path, SDL_Surface* surface) const;
    void TrimDiskCache() const;

    SDL_Renderer* renderer_;
    int maxTextureSide_ = 4096;
    int screenW_ = 0, screenH_ = 0;
    size_t maxBytes_;  // the most the cache may hold; a screen's share is less
    std::string root_;
    std::string diskCache_;
    size_t diskCacheKeep_ = 8;
    std::vector<std::string> shippedCaches_;
    std::vector<std::pair<std::string, SDL_Surface*>> pending_;  // files to write, and their pixels
    std::unordered_map<std::string, Source> sources_;            // declared before the cache, which refers to it
    LruCache<Key, SDL_Texture*, KeyHash> cache_;
    mutable std::unordered_set<SDL_Texture*> opaque_;  // of the cached textures, those without a translucent pixel
    std::unordered_set<Key, KeyHash> askedLast_, askedNow_;  // sizes not cached, asked for by a frame
    // Files of the caches by picture (the part of their names before the size), listed once.
    std::unordered_map<std::string, std::vector<CachedFile>> files_;
    bool filesListed_ = false;
    std::unique_ptr<Worker> worker_;  // when rasterising in the background
    std::vector<Key> queued_;         // what the worker has been given and not yet given back
    uint64_t generation_ = 0;         // pictures queued before the last Clear are not taken
    uint64_t budgetTicks_ = 0;        // performance-counter ticks left this frame
    bool unlimited_ = true;
    long rasterisations_ = 0;
};

}  // namespace Quillfen::Engine
