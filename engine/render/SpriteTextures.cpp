#include "engine/render/SpriteTextures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/core.h>

#include "engine/render/SpriteInfo.h"
#include "engine/services/Assets.h"
#include "engine/services/DataFolder.h"
#include "engine/services/ErrorOutput.h"

namespace Quillfen::Engine {

namespace {

// An SVG rasterised at exactly rw x rh pixels (null when unreadable).
SDL_Surface* RasteriseSvg(const std::string& bytes, int rw, int rh) {
    SDL_RWops* rw_ops = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw_ops) return nullptr;
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw_ops, rw, rh);
    SDL_RWclose(rw_ops);
    if (surface && (surface->w > rw || surface->h > rh)) {
        // Rounding up may add an empty row or column: trim it so the copy is 1:1.
        SDL_Surface* exact = SDL_CreateRGBSurfaceWithFormat(0, rw, rh, 32, SDL_PIXELFORMAT_ARGB8888);
        if (exact) {
            SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(surface, nullptr, exact, nullptr);
            SDL_FreeSurface(surface);
            surface = exact;
        }
    }
    return surface;
}

}  // namespace

// A picture for the worker thread: what it rasterises, and for whom.
struct SpriteTextures::Job {
    uint64_t generation = 0;
    Key key;
    std::string bytes;  // the SVG
    int rw = 0, rh = 0;
    std::string file;  // the writable cache's file for it (empty: none)
    SDL_Surface* surface = nullptr;
};

// One thread that rasterises queued pictures in turn. Only SDL_image's SVG
// reader and surfaces are used there; textures are made on the frame's thread.
class SpriteTextures::Worker {
public:
    Worker() : thread_([this] { Run(); }) {}
    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            todo_.clear();
        }
        wake_.notify_all();
        thread_.join();
        for (Job& job : done_) SDL_FreeSurface(job.surface);
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void Push(Job job) {
        {
            std::lock_guard lock(mutex_);
            todo_.push_back(std::move(job));
        }
        wake_.notify_one();
    }
    // Takes back the jobs not yet started for `name` (a newer size replaces them), or all.
    std::vector<Key> DropQueued(const std::string& name) {
        std::lock_guard lock(mutex_);
        std::vector<Key> dropped;
        std::erase_if(todo_, [&](const Job& job) {
            if (!name.empty() && job.key.name != name) return false;
            dropped.push_back(job.key);
            return true;
        });
        return dropped;
    }
    std::vector<Job> TakeDone() {
        std::lock_guard lock(mutex_);
        return std::exchange(done_, {});
    }
    void WaitIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return todo_.empty() && !running_; });
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || !todo_.empty(); });
            if (stop_) return;
            Job job = std::move(todo_.front());
            todo_.erase(todo_.begin());
            running_ = true;
            lock.unlock();
            job.surface = RasteriseSvg(job.bytes, job.rw, job.rh);
            lock.lock();
            running_ = false;
            done_.push_back(std::move(job));
            if (todo_.empty()) idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::vector<Job> todo_, done_;
    bool stop_ = false, running_ = false;
    std::thread thread_;  // last: starts once the rest is set up
};

SpriteTextures::SpriteTextures(SDL_Renderer* renderer, size_t maxTextures, size_t maxBytes)
    : renderer_(renderer),
      maxBytes_(maxBytes),
      cache_(maxTextures, maxBytes, [this](const Key& key, SDL_Texture*& texture) {
          opaque_.erase(texture);
          if (texture) SDL_DestroyTexture(texture);
          texture = nullptr;
          if (auto it = sources_.find(key.name); it != sources_.end() && key.orientation == 0)
              std::erase(it->second.sizes, std::make_pair(key.w, key.h));
      }) {
    SDL_RendererInfo info;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
        const int side = std::min(info.max_texture_width > 0 ? info.max_texture_width : 4096,
                                  info.max_texture_height > 0 ? info.max_texture_height : 4096);
        maxTextureSide_ = std::min(4096, side);
    }
}

SpriteTextures::~SpriteTextures() {
    worker_.reset();
    WritePendingCache();
    Clear();
}

void SpriteTextures::SetBackgroundRasterising(bool on) {
    if (!on) {
        worker_.reset();  // what it was doing is dropped; its sizes are asked for again
        queued_.clear();
    } else if (!worker_) {
        worker_ = std::make_unique<Worker>();
    }
}

bool SpriteTextures::rasterisingInBackground() const { return !queued_.empty(); }

void SpriteTextures::FinishBackground() {
    if (!worker_) return;
    worker_->WaitIdle();
    TakeBackground();
}

void SpriteTextures::SetRenderer(SDL_Renderer* renderer) {
    Clear();
    renderer_ = renderer;
}

void SpriteTextures::Clear() {
    cache_.Clear();
    sources_.clear();
    // The worker's pictures of now are for sources that no longer are.
    ++generation_;
    queued_.clear();
    if (worker_) (void)worker_->DropQueued({});
}

void SpriteTextures::BeginFrame(double budgetMs, int screenW, int screenH) {
    if (screenW > 0 && screenH > 0 && (screenW != screenW_ || screenH != screenH_)) {
        // Textures worth four screens hold any screen's sprites; sizes that
        // an animation passed through (a popup growing in) go first.
        const size_t screenBytes = static_cast<size_t>(screenW) * static_cast<size_t>(screenH) * 4u;
        cache_.SetMaxBytes(std::min(maxBytes_, std::max<size_t>(8u << 20, 4 * screenBytes)));
    }
    screenW_ = screenW;
    screenH_ = screenH;
    cache_.StartRound();
    std::swap(askedLast_, askedNow_);
    askedNow_.clear();
    TakeBackground();
    unlimited_ = budgetMs < 0;
    budgetTicks_ =
        unlimited_ ? 0 : static_cast<uint64_t>(budgetMs * 1e-3 * static_cast<double>(SDL_GetPerformanceFrequency()));
}

bool SpriteTextures::IsMissing(const std::string& name) const {
    auto it = sources_.find(name);
    return it != sources_.end() && it->second.missing;
}

SpriteTextures::Source& SpriteTextures::SourceOf(const Assets& assets, const std::string& name) {
    // Another root or another sprite variant (high contrast): other pictures.
    if (const std::string root = assets.Root().string() + '\n' + assets.SpriteVariant(); root != root_) {
        Clear();
        root_ = root;
    }
    auto [it, fresh] = sources_.try_emplace(name);
    Source& src = it->second;
    if (!fresh) return src;
    if (const std::string* svg = assets.GeneratedSprite(name)) {
        src.bytes = *svg;
        src.svg = true;
        src.native = SpriteInfo::ParseSvgSize(src.bytes);
        return src;
    }
    const auto path = assets.SpritePath(name);
    if (!path) {
        src.missing = true;
        return src;
    }
    std::ifstream in(*path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    src.bytes = ss.str();
    src.svg = path->extension() == ".svg";
    src.native = src.svg ? SpriteInfo::ParseSvgSize(src.bytes) : SpriteInfo::ParsePngSize(src.bytes);
    src.missing = src.bytes.empty();
    return src;
}

int SpriteTextures::SideLimit() const {
    // Twice the screen's longer side: room for a background that covers a
    // wider or taller screen, not for a square stretched over a strip.
    const int screen = std::max(screenW_, screenH_);
    return screen > 0 ? std::min(maxTextureSide_, 2 * screen) : maxTextureSide_;
}

namespace {

// Pictures smaller than this rasterise faster than a file opens and reads.
constexpr long kDiskCacheMinPixels = 256L * 256L;
constexpr char kDiskCacheMagic[8] = {'Q', 'F', 'S', 'P', 'R', 'T', '1', '\n'};

struct CachedHeader {
    char magic[8];
    uint32_t w, h, format;
};

uint64_t Fnv1a(uint64_t hash, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ p[i]) * 0x100000001b3ull;
    return hash;
}

}  // namespace

std::string SpriteTextures::DiskCacheName(const Source& src, int w, int h) {
    if ((diskCache_.empty() && shippedCaches_.empty()) || !src.svg || static_cast<long>(w) * h < kDiskCacheMinPixels)
        return {};
    // The picture (its SVG and the reader's version), then its size: the sizes of one
    // picture are found by the name's first part.
    if (src.fileKey.empty()) {
        uint64_t hash = Fnv1a(0xcbf29ce484222325ull, src.bytes.data(), src.bytes.size());
        const SDL_version* v = IMG_Linked_Version();
        const int parts[] = {v ? v->major : 0, v ? v->minor : 0, v ? v->patch : 0};
        hash = Fnv1a(hash, parts, sizeof parts);
        char key[24];
        std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(hash));
        src.fileKey = key;
    }
    return fmt::format("{}-{}x{}.px", src.fileKey, w, h);
}

const SpriteTextures::CachedFile* SpriteTextures::NearestFile(const Source& src, int rw, int rh) {
    const std::string name = DiskCacheName(src, rw, rh);
    if (name.empty()) return nullptr;
    if (!filesListed_) {
        filesListed_ = true;
        files_.clear();
        std::vector<std::pair<std::string, bool>> dirs;
        for (const std::string& dir : shippedCaches_) dirs.emplace_back(dir, false);
        if (!diskCache_.empty()) dirs.emplace_back(diskCache_, true);
        for (const auto& [dir, own] : dirs) {
            std::error_code ec;
            for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
                const std::string file = entry.path().filename().string();
                unsigned long long key = 0;
                int w = 0, h = 0, used = 0;
                if (std::sscanf(file.c_str(), "%16llx-%dx%d.px%n", &key, &w, &h, &used) == 3 &&
                    static_cast<size_t>(used) == file.size() && w > 0 && h > 0)
                    files_[file.substr(0, 16)].push_back({w, h, entry.path().string(), own});
            }
        }
    }
    auto it = files_.find(name.substr(0, 16));
    if (it == files_.end()) return nullptr;
    const CachedFile* best = nullptr;
    for (const CachedFile& f : it->second)
        if (!best || SizeScore({f.w, f.h}, rw, rh) < SizeScore({best->w, best->h}, rw, rh)) best = &f;
    return best;
}

double SpriteTextures::SizeScore(std::pair<int, int> have, int pw, int ph) {
    // A larger size before a smaller one: shrunk, it keeps its edges.
    const bool smaller = have.first < pw || have.second < ph;
    return (smaller ? 1e9 : 0.0) + std::abs(have.first - pw) + std::abs(have.second - ph);
}

SDL_Texture* SpriteTextures::LoadCached(const std::string& path, int w, int h, bool own, bool touch) const {
    // The pixels are mapped, not read: the texture copies them straight from
    // the page cache, through the same conversion a fresh rasterisation takes.
    // The writable cache (own) is the data folder's own: a link planted there is not followed.
    // Opened without waiting, so a pipe in a cache file's place is refused below, not waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (own ? O_NOFOLLOW : 0));
    if (fd < 0) return nullptr;
    struct stat info {};
    const size_t size = static_cast<size_t>(w) * static_cast<size_t>(h) * 4u + sizeof(CachedHeader);
    void* map = MAP_FAILED;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<size_t>(info.st_size) == size)
        map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (map == MAP_FAILED) {
        ::close(fd);
        return nullptr;
    }
    SDL_Texture* texture = nullptr;
    CachedHeader head{};
    std::memcpy(&head, map, sizeof head);
    if (std::memcmp(head.magic, kDiskCacheMagic, sizeof head.magic) == 0 && head.w == static_cast<uint32_t>(w) &&
        head.h == static_cast<uint32_t>(h) && SDL_BYTESPERPIXEL(head.format) == 4 &&
        !SDL_ISPIXELFORMAT_FOURCC(head.format)) {
        void* pixels = static_cast<char*>(map) + sizeof head;
        if (SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, head.format)) {
            texture = TextureOf(view, 0);
            SDL_FreeSurface(view);
        }
    }
    ::munmap(map, size);
    if (texture && touch) ::futimens(fd, nullptr);  // used: kept before the others
    ::close(fd);
    return texture;
}

void SpriteTextures::WriteCached(const std::string& path, SDL_Surface* surface) const {
    namespace fs = std::filesystem;
    if (SDL_BYTESPERPIXEL(surface->format->format) != 4 || SDL_MUSTLOCK(surface)) return;
    std::error_code ec;
    fs::create_directories(diskCache_, ec);
    ReplacingFile out(path);
    CachedHeader head{};
    std::memcpy(head.magic, kDiskCacheMagic, sizeof head.magic);
    head.w = static_cast<uint32_t>(surface->w);
    head.h = static_cast<uint32_t>(surface->h);
    head.format = surface->format->format;
    bool written = out.Write(&head, sizeof head);
    const auto* pixels = static_cast<const char*>(surface->pixels);
    const size_t row = static_cast<size_t>(surface->w) * 4u;
    if (static_cast<size_t>(surface->pitch) == row) {
        written = written && out.Write(pixels, row * static_cast<size_t>(surface->h));
    } else {
        for (int y = 0; written && y < surface->h; ++y)
            written = out.Write(pixels + static_cast<ptrdiff_t>(y) * surface->pitch, row);
    }
    if (written) (void)out.Commit();
}

void SpriteTextures::WritePendingCache() {
    if (pending_.empty()) return;
    for (auto& [path, surface] : pending_) {
        WriteCached(path, surface);
        SDL_FreeSurface(surface);
    }
    pending_.clear();
    TrimDiskCache();
}

void SpriteTextures::TrimDiskCache() const {
    // Keep the latest few: sizes of a window the player no longer uses go.
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::pair<fs::file_time_type, fs::path>> files;
    for (const auto& entry : fs::directory_iterator(diskCache_, ec))
        if (entry.path().extension() == ".px") files.emplace_back(entry.last_write_time(ec), entry.path());
    if (files.size() <= diskCacheKeep_) return;
    std::sort(files.begin(), files.end());
    for (size_t i = 0; i + diskCacheKeep_ < files.size(); ++i) fs::remove(files[i].second, ec);
}

std::pair<int, int> SpriteTextures::RasterSize(const Source& src, int w, int h) const {
    // The reader keeps the sprite's aspect and rounds its size up; when the
    // drawn aspect differs (a squash) the larger scale wins and the copy stretches.
    if (src.native.x <= 0 || src.native.y <= 0) return {w, h};
    const double scale = std::max(w / static_cast<double>(src.native.x), h / static_cast<double>(src.native.y));
    int rw = std::max(1, static_cast<int>(std::lround(src.native.x * scale)));
    int rh = std::max(1, static_cast<int>(std::lround(src.native.y * scale)));
    // Keeping the aspect of a stretched sprite must not make it larger than the screen.
    const int limit = SideLimit();
    if (rw > limit || rh > limit) {
        const double fit = static_cast<double>(limit) / std::max(rw, rh);
        rw = std::clamp(static_cast<int>(std::lround(rw * fit)), 1, limit);
        rh = std::clamp(static_cast<int>(std::lround(rh * fit)), 1, limit);
    }
    return {rw, rh};
}

SDL_Texture* SpriteTextures::FromFiles(const Source& src, int rw, int rh, std::string& writable) {
    writable.clear();
    const std::string name = DiskCacheName(src, rw, rh);
    if (name.empty()) return nullptr;
    SDL_Texture* texture = nullptr;
    for (size_t i = 0; !texture && i < shippedCaches_.size(); ++i)
        texture = LoadCached((std::filesystem::path(shippedCaches_[i]) / name).string(), rw, rh, false, false);
    if (!diskCache_.empty()) {
        writable = (std::filesystem::path(diskCache_) / name).string();
        if (!texture) texture = LoadCached(writable, rw, rh, true, true);
    }
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

namespace {

// The pixels of an ARGB surface mirrored (kMirrored) and then turned counter-clockwise
// on the screen by quarter turns; null when no surface can be made.
SDL_Surface* Oriented(SDL_Surface* src, int orientation) {
    const int w = src->w, h = src->h, turns = orientation & 3;
    const bool mirrored = (orientation & SpriteTextures::kMirrored) != 0;
    const int ow = turns % 2 ? h : w, oh = turns % 2 ? w : h;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, ow, oh, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) + y * src->pitch);
        for (int x = 0; x < w; ++x) {
            int px = mirrored ? w - 1 - x : x, py = y, pw = w;
            for (int t = 0; t < turns; ++t) {  // a quarter turn: the right edge becomes the top
                const int nx = py, ny = pw - 1 - px;
                pw = pw == w ? h : w;
                px = nx;
                py = ny;
            }
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + py * out->pitch)[px] = row[x];
        }
    }
    return out;
}

bool Opaque(SDL_Surface* s) {
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(s)) return false;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

}  // namespace

SDL_Texture* SpriteTextures::TextureOf(SDL_Surface* surface, int orientation) const {
    // In the order of the screen's channels (ARGB), so that copies take SDL's
    // fast blending path rather than converting every pixel on the way.
    SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return nullptr;
    SDL_Surface* turned = orientation != 0 ? Oriented(argb, orientation) : nullptr;
    SDL_Surface* pixels = turned ? turned : argb;
    SDL_Texture* texture = orientation == 0 || turned ? SDL_CreateTextureFromSurface(renderer_, pixels) : nullptr;
    if (texture && Opaque(pixels)) opaque_.insert(texture);
    if (turned) SDL_FreeSurface(turned);
    if (argb != surface) SDL_FreeSurface(argb);
    return texture;
}

SDL_Texture* SpriteTextures::Finish(SDL_Surface* surface, size_t& bytes, int orientation) {
    SDL_Texture* texture = TextureOf(surface, orientation);
    bytes = static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h) * 4u;
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

SDL_Texture* SpriteTextures::Make(const Source& src, int w, int h, size_t& bytes, int orientation) {
    SDL_Surface* surface = nullptr;
    std::string cached;  // the file of the writable disk cache this picture belongs in
    int rw = w, rh = h;
    if (src.svg) {
        std::tie(rw, rh) = RasterSize(src, w, h);
        // A sprite's first size is the one its scene opens with; the sizes an
        // animation passes through (and turned pictures) are not worth a file.
        if (src.sizes.empty() && orientation == 0) {
            if (SDL_Texture* texture = FromFiles(src, rw, rh, cached)) {
                bytes = static_cast<size_t>(rw) * static_cast<size_t>(rh) * 4u;
                return texture;
            }
        }
        surface = RasteriseSvg(src.bytes, rw, rh);
        ++rasterisations_;
    } else {
        SDL_RWops* rwops = SDL_RWFromConstMem(src.bytes.data(), static_cast<int>(src.bytes.size()));
        if (rwops) surface = IMG_Load_RW(rwops, 1);
    }
    if (!surface) return nullptr;
    SDL_Texture* texture = Finish(surface, bytes, orientation);
    // Kept for the file until the frame is up (WritePendingCache).
    if (src.svg && !cached.empty() && surface->w == rw && surface->h == rh &&
        SDL_BYTESPERPIXEL(surface->format->format) == 4 && !SDL_MUSTLOCK(surface))
        pending_.emplace_back(cached, surface);
    else
        SDL_FreeSurface(surface);
    return texture;
}

SpriteTextures::Lookup SpriteTextures::Later(const Source& src, const std::string& name, int pw, int ph, bool standIn) {
    const Key key{name, pw, ph};
    if (std::find(queued_.begin(), queued_.end(), key) == queued_.end()) {
        // A newer size replaces the ones not yet started (a window being resized).
        for (const Key& dropped : worker_->DropQueued(name)) std::erase(queued_, dropped);
        Job job;
        job.generation = generation_;
        job.key = key;
        job.bytes = src.bytes;
        std::tie(job.rw, job.rh) = RasterSize(src, pw, ph);
        if (src.sizes.empty()) {
            if (const std::string file = DiskCacheName(src, job.rw, job.rh); !file.empty() && !diskCache_.empty())
                job.file = (std::filesystem::path(diskCache_) / file).string();
        }
        worker_->Push(std::move(job));
        queued_.push_back(key);
    }
    if (!standIn) return {nullptr, false};
    // Meanwhile: the nearest size in memory, else in a file, else a quick small one.
    Source& source = sources_.at(name);
    if (Lookup near = Nearest(source, name, pw, ph); near.texture) return near;
    const auto [rw, rh] = RasterSize(source, pw, ph);
    // A sixteenth of the pixels, and no more than a 256 x 256 icon's: the cost of a small one.
    const double scale = std::min(0.25, std::sqrt(static_cast<double>(kDiskCacheMinPixels) / (double(rw) * rh)));
    const int sw = std::max(1, static_cast<int>(rw * scale)), sh = std::max(1, static_cast<int>(rh * scale));
    SDL_Surface* surface = RasteriseSvg(source.bytes, sw, sh);
    if (!surface) return {};
    ++rasterisations_;
    size_t bytes = 0;
    SDL_Texture* texture = Finish(surface, bytes);
    SDL_FreeSurface(surface);
    if (!texture) return {};
    cache_.Put(Key{name, sw, sh}, texture, bytes);
    source.sizes.emplace_back(sw, sh);
    return {texture, false};
}

SpriteTextures::Lookup SpriteTextures::Nearest(Source& src, const std::string& name, int pw, int ph) {
    if (!src.sizes.empty()) {
        std::pair<int, int> best = src.sizes.front();
        for (auto size : src.sizes)
            if (SizeScore(size, pw, ph) < SizeScore(best, pw, ph)) best = size;
        if (SDL_Texture** stand = cache_.Get(Key{name, best.first, best.second})) return {*stand, false};
    }
    const auto [rw, rh] = RasterSize(src, pw, ph);
    const CachedFile* file = NearestFile(src, rw, rh);
    if (!file) return {};
    SDL_Texture* texture = LoadCached(file->path, file->w, file->h, file->own, false);
    if (!texture) return {};
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    cache_.Put(Key{name, file->w, file->h}, texture, static_cast<size_t>(file->w) * static_cast<size_t>(file->h) * 4u);
    src.sizes.emplace_back(file->w, file->h);
    return {texture, false};
}

void SpriteTextures::TakeBackground() {
    if (!worker_) return;
    for (Job& job : worker_->TakeDone()) {
        SDL_Surface* surface = job.surface;
        auto src = sources_.find(job.key.name);
        const bool current = job.generation == generation_ && src != sources_.end();
        if (current) std::erase(queued_, job.key);
        if (current && !surface) src->second.missing = true;  // unreadable, as a rasterisation in the frame finds
        if (!current || !surface || cache_.Peek(job.key)) {   // gone, unreadable, or made meanwhile
            SDL_FreeSurface(surface);
            continue;
        }
        ++rasterisations_;
        size_t bytes = 0;
        if (SDL_Texture* texture = Finish(surface, bytes)) {
            cache_.Put(job.key, texture, bytes);
            src->second.sizes.emplace_back(job.key.w, job.key.h);
        }
        if (!job.file.empty() && surface->w == job.rw && surface->h == job.rh &&
            SDL_BYTESPERPIXEL(surface->format->format) == 4 && !SDL_MUSTLOCK(surface))
            pending_.emplace_back(job.file, surface);
        else
            SDL_FreeSurface(surface);
    }
}

namespace {

// The opening tag of an SVG's root element: [start, end) with end at its '>'.
bool RootTag(std::string_view svg, size_t& start, size_t& end) {
    start = svg.find("<svg");
    while (start != std::string_view::npos && start + 4 < svg.size() && svg[start + 4] != ' ' &&
           svg[start + 4] != '\n' && svg[start + 4] != '\t' && svg[start + 4] != '\r' && svg[start + 4] != '>')
        start = svg.find("<svg", start + 4);
    if (start == std::string_view::npos) return false;
    end = svg.find('>', start);
    return end != std::string_view::npos && svg[end - 1] != '/';
}

// The tag without the attribute `name` (and the blank before it); its value in `value`.
std::string WithoutAttribute(std::string tag, const std::string& name, std::string* value = nullptr) {
    for (size_t p = 0; (p = tag.find(name, p)) != std::string::npos; p += name.size()) {
        const bool blank =
            p > 0 && (tag[p - 1] == ' ' || tag[p - 1] == '\n' || tag[p - 1] == '\t' || tag[p - 1] == '\r');
        size_t q = p + name.size();
        while (q < tag.size() && tag[q] == ' ') ++q;
        if (!blank || q >= tag.size() || tag[q] != '=') continue;
        ++q;
        while (q < tag.size() && tag[q] == ' ') ++q;
        if (q >= tag.size() || (tag[q] != '"' && tag[q] != '\'')) continue;
        const size_t close = tag.find(tag[q], q + 1);
        if (close == std::string::npos) return tag;
        if (value) *value = tag.substr(q + 1, close - q - 1);
        tag.erase(p - 1, close + 1 - (p - 1));
        return tag;
    }
    return tag;
}

// The band of an SVG from y0 down `height` units of its native size (the whole
// width): the same drawing seen through a lower window. Empty when the root
// element cannot be read.
std::string SvgBand(const std::string& svg, Vec2 native, float y0, float height) {
    size_t start = 0, end = 0;
    if (native.x <= 0 || native.y <= 0 || !RootTag(svg, start, end)) return {};
    std::string box;
    std::string tag = WithoutAttribute(
        WithoutAttribute(WithoutAttribute(svg.substr(start, end - start), "width"), "height"), "viewBox", &box);
    float v[4] = {0, 0, native.x, native.y};
    if (!box.empty()) {
        std::istringstream in(box);
        for (float& f : v) {
            in >> f;
            if (in.peek() == ',') in.ignore();
        }
        if (!in && !in.eof()) return {};
    }
    if (v[2] <= 0 || v[3] <= 0) return {};
    const double unit = static_cast<double>(v[3]) / native.y;  // viewBox units per native unit, down
    char attrs[160];
    std::snprintf(attrs, sizeof attrs, " width=\"%.6g\" height=\"%.6g\" viewBox=\"%.9g %.9g %.9g %.9g\"",
                  static_cast<double>(native.x), static_cast<double>(height), static_cast<double>(v[0]),
                  v[1] + y0 * unit, static_cast<double>(v[2]), height * unit);
    return svg.substr(0, start) + tag + attrs + svg.substr(end);
}

}  // namespace

bool SpriteTextures::Tiled(const Assets& assets, const std::string& name, float w, float h) {
    const long ph = std::lround(h), pw = std::lround(w);
    if (ph <= 2 * kTileRows || pw < 1 || pw > SideLimit()) return false;
    const Source& src = SourceOf(assets, name);
    return src.svg && !src.missing && src.native.x > 0 && src.native.y > 0;
}

std::string SpriteTextures::TileName(const std::string& name, int pw, int ph, int row) {
    return fmt::format("{}#{}x{}#{}", name, pw, ph, row);
}

bool SpriteTextures::HasTile(const std::string& name, int pw, int ph, int row) {
    const int rows = std::min(kTileRows, ph - row * kTileRows);
    return cache_.Peek(Key{TileName(name, pw, ph, row), pw, rows}) != nullptr;
}

SpriteTextures::Lookup SpriteTextures::TileStandIn(const Assets& assets, const std::string& name, int pw, int ph) {
    Source& whole = SourceOf(assets, name);
    if (whole.missing || !whole.svg) return {};
    return Nearest(whole, name, pw, ph);
}

SpriteTextures::Lookup SpriteTextures::GetTile(const Assets& assets, const std::string& name, int pw, int ph, int row,
                                               bool later) {
    const int top = row * kTileRows, rows = std::min(kTileRows, ph - top);
    if (rows <= 0) return {};
    const Source& whole = SourceOf(assets, name);  // first: another root drops every tile too
    if (whole.missing || !whole.svg) return {};
    const std::string tileName = TileName(name, pw, ph, row);
    if (!sources_.count(tileName)) {
        const float perPixel = whole.native.y / static_cast<float>(ph);  // native units per pixel row
        Source tile;
        tile.svg = true;
        tile.bytes =
            SvgBand(whole.bytes, whole.native, static_cast<float>(top) * perPixel, static_cast<float>(rows) * perPixel);
        tile.native = {whole.native.x, static_cast<float>(rows) * perPixel};
        tile.missing = tile.bytes.empty();
        sources_.emplace(tileName, std::move(tile));
    }
    return Find(assets, tileName, static_cast<float>(pw), static_cast<float>(rows), later && worker_, false);
}

SpriteTextures::Lookup SpriteTextures::Get(const Assets& assets, const std::string& name, float w, float h,
                                           int orientation) {
    return Find(assets, name, w, h, worker_ != nullptr, true, orientation);
}

SpriteTextures::Lookup SpriteTextures::Find(const Assets& assets, const std::string& name, float w, float h, bool later,
                                            bool standIn, int orientation) {
    Source& src = SourceOf(assets, name);
    if (src.missing) return {};
    int pw = 0, ph = 0;
    if (src.svg) {
        const int limit = SideLimit();
        pw = std::max(1, static_cast<int>(std::lround(w)));
        ph = std::max(1, static_cast<int>(std::lround(h)));
        if (pw > limit || ph > limit) {
#ifndef NDEBUG
            if (!src.warnedOversize)
                PrintMessage(
                    fmt::format("sprite '{}' drawn at {}x{} px on a {}x{} screen: its texture is capped at "
                                "{} px and stretched; draw a solid area as a rectangle instead",
                                name, pw, ph, screenW_, screenH_, limit));
            src.warnedOversize = true;
#endif
            pw = std::min(pw, limit);
            ph = std::min(ph, limit);
        }
    }
    const Key key{name, pw, ph, orientation};
    if (SDL_Texture** hit = cache_.Get(key)) return {*hit, true, opaque_.count(*hit) > 0};
    if (orientation != 0) {
        // A turned picture waits for a frame with time left (not exact), and a PNG is turned on the way.
        if (!src.svg) return {};
        if (!unlimited_ && budgetTicks_ == 0) return {nullptr, false};
    }

    if (src.svg && !unlimited_ && !src.sizes.empty() && orientation == 0) {
        // A size asked for in the last frame too holds (an animation came to
        // rest there): it is rasterised. A size that changes from frame to
        // frame (a pop, a burst growing) is drawn from a near cached one,
        // a larger one before a smaller one; out of time for this frame, from
        // the nearest whatever its size.
        const bool held = askedLast_.count(key) > 0;
        askedNow_.insert(key);
        auto near = [&](std::pair<int, int> s) {
            const double rw = s.first / static_cast<double>(pw), rh = s.second / static_cast<double>(ph);
            return std::min(rw, rh) >= 0.85 && std::max(rw, rh) <= 1.4;
        };
        std::pair<int, int> best = src.sizes.front();
        for (auto s : src.sizes)
            if (SizeScore(s, pw, ph) < SizeScore(best, pw, ph)) best = s;
        if (budgetTicks_ == 0 || (!held && near(best)))
            if (SDL_Texture** stand = cache_.Get(Key{name, best.first, best.second})) return {*stand, false};
    }
    if (orientation == 0 && later && src.svg && !unlimited_ && static_cast<long>(pw) * ph >= kDiskCacheMinPixels) {
        // Large: copied at once from a file that holds it, else rasterised off the frame's path.
        std::string writable;
        const auto [rw, rh] = RasterSize(src, pw, ph);
        if (SDL_Texture* texture = src.sizes.empty() ? FromFiles(src, rw, rh, writable) : nullptr) {
            cache_.Put(key, texture, static_cast<size_t>(rw) * static_cast<size_t>(rh) * 4u);
            src.sizes.emplace_back(pw, ph);
            return {texture, true};
        }
        if (Lookup look = Later(src, name, pw, ph, standIn); look.texture || !standIn) return look;
    }
    const uint64_t start = SDL_GetPerformanceCounter();
    size_t bytes = 0;
    SDL_Texture* texture = Make(src, pw, ph, bytes, orientation);
    if (!texture) {
        if (orientation == 0) src.missing = true;
        return {};
    }
    if (!unlimited_) {
        const uint64_t spent = SDL_GetPerformanceCounter() - start;
        budgetTicks_ = spent >= budgetTicks_ ? 0 : budgetTicks_ - spent;
    }
    cache_.Put(key, texture, bytes);
    if (orientation == 0) src.sizes.emplace_back(pw, ph);
    return {texture, true, opaque_.count(texture) > 0};
}

}  // namespace Quillfen::Engine
