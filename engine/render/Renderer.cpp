#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/scene/Context.h"

namespace Quillfen::Engine {

namespace {

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_RendererFlip FlipOf(const DrawItem& item) {
    int flip = SDL_FLIP_NONE;
    if (item.flipX) flip |= SDL_FLIP_HORIZONTAL;
    if (item.flipY) flip |= SDL_FLIP_VERTICAL;
    return static_cast<SDL_RendererFlip>(flip);
}

// Of an item's restScale: the factor to undo (none for a degenerate one).
float RestFactor(float s) { return std::isfinite(s) && s > 1e-3f ? s : 1.0f; }

// Boundary point of the unit square seen from its centre at angle deg,
// measured clockwise from straight up (uv space, v down).
void SquarePoint(float deg, float& u, float& v) {
    const float r = deg * kDegToRad;
    const float dx = std::sin(r), dy = -std::cos(r);
    const float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    u = 0.5f + dx * t;
    v = 0.5f + dy * t;
}

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer) : renderer_(renderer), sprites_(renderer), text_(renderer) {}

Renderer::~Renderer() {
    sprites_.Clear();
    text_.Clear();
}

void Renderer::SetRenderer(SDL_Renderer* renderer) {
    sprites_.SetRenderer(renderer);
    text_.SetRenderer(renderer);
    renderer_ = renderer;
    dirty_ = true;
}

bool Renderer::Render(Context& ctx) {
    builder_.Build(ctx, next_);
    stats_.items = next_.size();
    ctx.changed = false;
    // A frame drawn with stand-in sizes of some pictures is drawn again: where the
    // target keeps its pixels, only those pictures' rectangles.
    const bool comparable = haveLast_ && !dirty_ && (retained_ || !incomplete_) &&
                            ctx.assets.Root() == lastAssets_.Root() &&
                            ctx.assets.SpriteVariant() == lastAssets_.SpriteVariant();
    const bool same = comparable && next_ == last_;
    if (same && !incomplete_) {
        // At rest after drawing only changed rectangles: one whole frame, so
        // the still picture is exactly what a full draw gives; not after only a
        // looping decoration's rectangles, which it will draw again soon.
        if (!patched_ || !patchedBusy_) {
            ++stats_.framesSkipped;
            return false;
        }
    }
    idleOnly_ = comparable && !same && !incomplete_ && IdleOnly(last_, next_);
    std::vector<SDL_Rect>& areas = areas_;
    areas.clear();
    // (The still frame after rectangles is drawn whole.)
    const bool partial = retained_ && comparable && (!same || incomplete_) && Damage(last_, next_, areas);
    std::swap(last_, next_);
    lastAssets_ = ctx.assets;
    haveLast_ = true;
    dirty_ = false;
    if (partial && areas.empty()) {  // what changed lies off screen
        incomplete_ = false;
        standIns_.clear();
        ++stats_.framesSkipped;
        return false;
    }
    Draw(last_, lastAssets_, false, partial ? &areas : nullptr);
    patched_ = partial;
    patchedBusy_ = partial && (patchedBusy_ || !idleOnly_);
    if (partial) ++stats_.framesPartial;
    if (presentHook) {
        SDL_RenderFlush(renderer_);
        presentHook(partial ? areas.data() : nullptr, partial ? static_cast<int>(areas.size()) : 0);
    } else if (present_) {
        SDL_RenderPresent(renderer_);
    }
    ++stats_.framesDrawn;
    return true;
}

namespace {

// The screen rectangle `r` covers turned about the item's pivot (a point of
// its destination rectangle), clipped as the item is, in whole pixels with a
// margin for rounding and smoothing.
Rect Covered(const DrawItem& item, Rect r) {
    if (item.rotation != 0.0f) {
        const float px = item.dst.x + item.pivot.x * item.dst.w, py = item.dst.y + item.pivot.y * item.dst.h;
        const float a = item.rotation * kDegToRad, c = std::cos(a), s = std::sin(a);
        Vec2 corners[4];
        const Vec2 raw[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}};
        for (int i = 0; i < 4; ++i) {
            const float dx = raw[i].x - px, dy = raw[i].y - py;
            corners[i] = {px + dx * c + dy * s, py - dx * s + dy * c};
        }
        r = Enclosing(corners);
    }
    if (item.hasClip) {
        const float x0 = std::max(r.x, item.clip.x), y0 = std::max(r.y, item.clip.y);
        const float x1 = std::min(r.x + r.w, item.clip.x + item.clip.w),
                    y1 = std::min(r.y + r.h, item.clip.y + item.clip.h);
        r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    const float x0 = std::floor(r.x) - 2, y0 = std::floor(r.y) - 2;
    return {x0, y0, std::ceil(r.x + r.w) + 2 - x0, std::ceil(r.y + r.h) + 2 - y0};
}

// Screen pixels a sprite or rectangle may touch; false for a text, whose
// glyphs may reach outside its box (see Renderer::Bounds).
bool ItemBounds(const DrawItem& item, Rect& out) {
    if (item.kind == DrawItem::Kind::Text) return false;
    out = Covered(item, item.dst);
    return true;
}

// Whether an item may touch the output at all: what lies wholly off screen
// (the far end of a long scroll view) is neither drawn nor rasterised. A
// text's glyphs may spill out of its box, so it is given a wide margin.
bool MayShow(const DrawItem& item, int outW, int outH) {
    Rect b;
    if (!ItemBounds(item, b)) {
        const float m = std::max(item.dst.w, item.dst.h) + 4.0f * item.fontPx + item.outlinePx;
        b = {item.dst.x - m, item.dst.y - m, item.dst.w + 2 * m, item.dst.h + 2 * m};
    }
    return b.x < static_cast<float>(outW) && b.x + b.w > 0 && b.y < static_cast<float>(outH) && b.y + b.h > 0;
}

bool Overlaps(const Rect& a, const int (&b)[4]) {
    return a.x < static_cast<float>(b[0] + b[2]) && a.x + a.w > static_cast<float>(b[0]) &&
           a.y < static_cast<float>(b[1] + b[3]) && a.y + a.h > static_cast<float>(b[1]);
}

}  // namespace

bool Renderer::SampledWhenDrawn(const DrawItem& item) {
    if (item.color.a <= 0.0f) return false;
    if (item.kind == DrawItem::Kind::Sprite && item.fill != FillMethod::None && item.fillAmount < 1.0f) return true;
    if (item.rotation == 0.0f) return false;
    const float turns = item.rotation / 90.0f;
    return item.kind != DrawItem::Kind::Sprite || std::fabs(turns - std::round(turns)) > 1e-4f;
}

bool Renderer::IdleOnly(const DrawList& before, const DrawList& after) {
    if (before.size() != after.size()) return false;
    for (size_t i = 0; i < before.size(); ++i)
        if (!(before[i] == after[i]) && !(before[i].idle && after[i].idle)) return false;
    return true;
}

bool Renderer::Bounds(const DrawItem& item, Rect& out) {
    if (item.kind != DrawItem::Kind::Text) return ItemBounds(item, out);
    // A text covers its laid-out block, placed as DrawText places it.
    const TextRenderer::Block* block = text_.Get(item);
    if (!block) {
        out = {item.dst.x, item.dst.y, 0, 0};  // draws nothing
        return true;
    }
    const int column = static_cast<int>(item.align) % 3, row = static_cast<int>(item.align) / 3;
    const float x = item.dst.x +
                    (item.dst.w - static_cast<float>(block->textWidth)) * 0.5f * static_cast<float>(column) -
                    static_cast<float>(block->pad);
    const float y = item.dst.y + (item.dst.h - static_cast<float>(block->textHeight)) * 0.5f * static_cast<float>(row) -
                    static_cast<float>(block->pad);
    out = Covered(item, {x, y, static_cast<float>(block->width), static_cast<float>(block->height)});
    return true;
}

bool Renderer::Damage(const DrawList& before, const DrawList& after, std::vector<SDL_Rect>& out) {
    // What changed lies between the longest common head and tail of the two
    // lists (a piece that moves, an item that comes or goes).
    const size_t n = std::min(before.size(), after.size());
    size_t head = 0;
    while (head < n && before[head] == after[head]) ++head;
    if (head == 0 && !before.empty()) return false;  // the background itself
    size_t tail = 0;
    while (tail < n - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) ++tail;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    std::vector<Rect>& rects = damage_;
    rects.clear();
    auto keep = [&](const Rect& b) {
        const float x0 = std::max(0.0f, b.x), y0 = std::max(0.0f, b.y);
        const float x1 = std::min(static_cast<float>(ow), b.x + b.w), y1 = std::min(static_cast<float>(oh), b.y + b.h);
        if (x1 > x0 && y1 > y0) rects.push_back({x0, y0, x1 - x0, y1 - y0});
    };
    // Pictures the last frame drew with a stand-in size are drawn again at their own.
    for (const Rect& r : standIns_) keep(r);
    auto add = [&](const DrawItem& item) {
        if (item.color.a <= 0.0f) return true;  // never drawn
        Rect b;
        if (!Bounds(item, b)) return false;
        keep(b);
        return true;
    };
    // Walk the two middles side by side: an item changed in place, or one
    // came or went (the next items pair up again).
    size_t i = head, j = head;
    const size_t endI = before.size() - tail, endJ = after.size() - tail;
    while (i < endI || j < endJ) {
        if (i < endI && j < endJ && before[i] == after[j]) {
            ++i, ++j;
        } else if (i + 1 < endI && j < endJ && before[i + 1] == after[j]) {
            if (!add(before[i++])) return false;  // gone
        } else if (j + 1 < endJ && i < endI && before[i] == after[j + 1]) {
            if (!add(after[j++])) return false;  // new
        } else {
            if (i < endI && !add(before[i++])) return false;
            if (j < endJ && !add(after[j++])) return false;
        }
    }
    // Many changes (a cascade): the cells of a coarse grid they touch, by runs
    // of a row, runs over the same columns in rows below one another as one.
    constexpr size_t kTooMany = 64;
    if (rects.size() > kTooMany && !Coarsen(rects, ow, oh)) return false;
    // Rectangles that touch (or nearly) become one; at most a few are drawn.
    auto area = [](const Rect& r) { return r.w * r.h; };
    auto unite = [](const Rect& a, const Rect& b) {
        const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
        return Rect{x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
    };
    constexpr float kNear = 8.0f;
    constexpr size_t kMost = 8;
    auto merge = [&] {
        for (bool merged = true; merged;) {
            merged = false;
            size_t bi = 0, bj = 0;
            float best = std::numeric_limits<float>::infinity();
            for (size_t p = 0; p < rects.size(); ++p) {
                for (size_t q = p + 1; q < rects.size(); ++q) {
                    const Rect& a = rects[p];
                    const Rect& b = rects[q];
                    const bool near = a.x <= b.x + b.w + kNear && b.x <= a.x + a.w + kNear &&
                                      a.y <= b.y + b.h + kNear && b.y <= a.y + a.h + kNear;
                    const float growth = area(unite(a, b)) - area(a) - area(b);
                    if (near || rects.size() > kMost) {
                        if (growth < best) {
                            best = growth;
                            bi = p;
                            bj = q;
                        }
                    }
                }
            }
            if (best < std::numeric_limits<float>::infinity()) {
                rects[bi] = unite(rects[bi], rects[bj]);
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
                merged = true;
            }
        }
    };
    // What SDL draws by sampling (a picture turned by any angle, a part of one
    // filled as a polygon) may come out otherwise when cut by a rectangle's
    // edge: a rectangle that reaches such an item takes all of it.
    for (int pass = 0;; ++pass) {
        merge();
        bool grew = false;
        for (const DrawItem& item : after) {
            if (!SampledWhenDrawn(item)) continue;
            Rect b;
            if (!Bounds(item, b)) return false;
            for (const Rect& r : rects) {
                const bool meets = b.x < r.x + r.w && r.x < b.x + b.w && b.y < r.y + r.h && r.y < b.y + b.h;
                const bool inside = b.x >= r.x && b.y >= r.y && b.x + b.w <= r.x + r.w && b.y + b.h <= r.y + r.h;
                if (meets && !inside) {
                    keep(b);
                    grew = true;
                    break;
                }
            }
        }
        if (!grew) break;
        if (pass == 3) return false;
    }
    float total = 0;
    for (const Rect& r : rects) {
        total += area(r);
        const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
        out.push_back(
            {x0, y0, static_cast<int>(std::ceil(r.x + r.w)) - x0, static_cast<int>(std::ceil(r.y + r.h)) - y0});
    }
    // Most of the screen changed: drawing it whole costs no more.
    return total <= 0.5f * static_cast<float>(ow) * static_cast<float>(oh);
}

bool Renderer::Coarsen(std::vector<Rect>& rects, int ow, int oh) {
    constexpr int kCell = 32;
    const int cols = (ow + kCell - 1) / kCell, rows = (oh + kCell - 1) / kCell;
    std::vector<uint8_t>& grid = grid_;
    grid.assign(static_cast<size_t>(cols) * static_cast<size_t>(rows), 0);
    for (const Rect& r : rects) {
        const int c0 = std::clamp(static_cast<int>(r.x) / kCell, 0, cols - 1);
        const int c1 = std::clamp(static_cast<int>(std::ceil(r.x + r.w) - 1) / kCell, 0, cols - 1);
        const int r0 = std::clamp(static_cast<int>(r.y) / kCell, 0, rows - 1);
        const int r1 = std::clamp(static_cast<int>(std::ceil(r.y + r.h) - 1) / kCell, 0, rows - 1);
        for (int y = r0; y <= r1; ++y) std::fill_n(grid.begin() + y * cols + c0, c1 - c0 + 1, uint8_t{1});
    }
    rects.clear();
    std::vector<size_t> open, next;  // rectangles ending at the row above, by run
    for (int y = 0; y < rows; ++y) {
        next.clear();
        for (int x = 0; x < cols;) {
            if (!grid[static_cast<size_t>(y * cols + x)]) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < cols && grid[static_cast<size_t>(y * cols + x)]) ++x;
            const float fx = static_cast<float>(start * kCell), fw = static_cast<float>(std::min(ow, x * kCell)) - fx;
            const float fy = static_cast<float>(y * kCell), fh = static_cast<float>(std::min(oh, (y + 1) * kCell)) - fy;
            auto same = std::find_if(open.begin(), open.end(), [&](size_t i) {
                return rects[i].x == fx && rects[i].w == fw && rects[i].y + rects[i].h == fy;
            });
            if (same != open.end()) {
                rects[*same].h += fh;
                next.push_back(*same);
            } else {
                rects.push_back({fx, fy, fw, fh});
                next.push_back(rects.size() - 1);
            }
        }
        std::swap(open, next);
    }
    constexpr size_t kMostRuns = 48;  // beyond that the whole frame is cheaper to work out
    return rects.size() <= kMostRuns;
}

bool Renderer::SaveScreenshot(Context& ctx, const std::string& path) {
    builder_.Build(ctx, last_);
    lastAssets_ = ctx.assets;
    haveLast_ = true;
    dirty_ = true;  // the window's back buffer now holds an unpresented frame
    return SaveScreenshot(path);
}

bool Renderer::SaveScreenshot(const std::string& path) {
    if (!haveLast_) return false;
    Draw(last_, lastAssets_, true);
    return ReadBack(path);
}

bool Renderer::ReadBack(const std::string& path) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return false;
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (ok) {
        // The frame is opaque; a render target's alpha channel is not part of the picture.
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(shot->pixels) + y * shot->pitch);
            for (int x = 0; x < w; ++x) row[x] |= 0xFF000000u;
        }
        // The file is closed here, not by the writer, so that a write the disk refused (a full
        // disk, /dev/full) is seen: buffered bytes fail only when they are flushed.
        SDL_RWops* file = SDL_RWFromFile(path.c_str(), "wb");
        ok = file && IMG_SavePNG_RW(shot, file, 0) == 0;
        if (file && SDL_RWclose(file) != 0) ok = false;
    }
    SDL_FreeSurface(shot);
    return ok;
}

void Renderer::Draw(const DrawList& list, const Assets& assets, bool fullQuality, const std::vector<SDL_Rect>* areas) {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    sprites_.BeginFrame(fullQuality ? -1.0 : rasterBudgetMs, ow, oh);
    incomplete_ = false;
    standIns_.clear();
    outW_ = ow;
    outH_ = oh;
    stats_.copies = stats_.rects = 0;
    stats_.scaledPixels = 0;
    if (!areas) {
        DrawPass(list, assets, nullptr);
        return;
    }
    for (const SDL_Rect& area : *areas) DrawPass(list, assets, &area);
}

void Renderer::DrawPass(const DrawList& list, const Assets& assets, const SDL_Rect* area) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipOn_ = false;
    // An opaque rectangle over the whole screen first (the camera's background)
    // is the clear colour: one pass over the pixels instead of two.
    size_t first = 0;
    Color clear = Color::Black();
    if (!list.empty()) {
        const DrawItem& bg = list.front();
        if (bg.kind == DrawItem::Kind::Rect && bg.color.a >= 1.0f && !bg.additive && !bg.hasClip &&
            bg.rotation == 0.0f && bg.dst.x <= 0 && bg.dst.y <= 0 && bg.dst.x + bg.dst.w >= static_cast<float>(outW_) &&
            bg.dst.y + bg.dst.h >= static_cast<float>(outH_)) {
            clear = bg.color;
            first = 1;
        }
    }
    // Whatever lies under the last opaque rectangle covering all that is drawn
    // (a scroll view's backdrop, a ground under the landscape) is painted over:
    // that rectangle is the clear colour instead.
    const float rx0 = area ? static_cast<float>(area->x) : 0.0f, ry0 = area ? static_cast<float>(area->y) : 0.0f;
    const float rx1 = area ? static_cast<float>(area->x + area->w) : static_cast<float>(outW_);
    const float ry1 = area ? static_cast<float>(area->y + area->h) : static_cast<float>(outH_);
    auto covers = [&](const Rect& r) {
        return r.x <= rx0 - 1 && r.y <= ry0 - 1 && r.x + r.w >= rx1 + 1 && r.y + r.h >= ry1 + 1;
    };
    for (size_t i = list.size(); i-- > first;) {
        const DrawItem& it = list[i];
        if (it.kind != DrawItem::Kind::Rect || it.color.a < 1.0f || it.additive || it.rotation != 0.0f ||
            !covers(it.dst) || (it.hasClip && !covers(it.clip)))
            continue;
        clear = it.color;
        first = i + 1;
        break;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Byte(clear.r), Byte(clear.g), Byte(clear.b), 255);
    hasArea_ = area != nullptr;
    if (hasArea_) {
        const int a[4] = {area->x, area->y, area->w, area->h};
        std::copy(a, a + 4, area_);
        std::copy(a, a + 4, clip_);
        SDL_RenderSetClipRect(renderer_, area);
        clipOn_ = true;
        SDL_RenderFillRect(renderer_, area);  // clearing would ignore the clip rectangle
    } else {
        SDL_RenderClear(renderer_);
    }
    for (size_t i = first; i < list.size(); ++i) {
        const DrawItem& item = list[i];
        if (item.color.a <= 0.0f || item.dst.w <= 0.0f || item.dst.h <= 0.0f) continue;
        if (!MayShow(item, outW_, outH_)) continue;
        if (hasArea_) {
            Rect b;
            if (Bounds(item, b) && !Overlaps(b, area_)) continue;  // wholly outside what is redrawn
        }
        ApplyClip(item);
        switch (item.kind) {
            case DrawItem::Kind::Sprite:
                DrawSprite(item, assets);
                break;
            case DrawItem::Kind::Rect:
                DrawRect(item);
                break;
            case DrawItem::Kind::Text:
                DrawText(item);
                break;
        }
    }
    if (clipOn_) SDL_RenderSetClipRect(renderer_, nullptr);
    clipOn_ = false;
    hasArea_ = false;
}

double Renderer::OnScreen(const Rect& r) const {
    const double w = std::min<double>(r.x + r.w, outW_) - std::max<double>(r.x, 0.0);
    const double h = std::min<double>(r.y + r.h, outH_) - std::max<double>(r.y, 0.0);
    return w > 0 && h > 0 ? w * h : 0.0;
}

void Renderer::ApplyClip(const DrawItem& item) {
    if (!item.hasClip && !hasArea_) {
        if (clipOn_) SDL_RenderSetClipRect(renderer_, nullptr);
        clipOn_ = false;
        return;
    }
    int x0 = hasArea_ ? area_[0] : INT_MIN, y0 = hasArea_ ? area_[1] : INT_MIN;
    int x1 = hasArea_ ? area_[0] + area_[2] : INT_MAX, y1 = hasArea_ ? area_[1] + area_[3] : INT_MAX;
    if (item.hasClip) {
        x0 = std::max(x0, static_cast<int>(std::floor(item.clip.x)));
        y0 = std::max(y0, static_cast<int>(std::floor(item.clip.y)));
        x1 = std::min(x1, static_cast<int>(std::ceil(item.clip.x + item.clip.w)));
        y1 = std::min(y1, static_cast<int>(std::ceil(item.clip.y + item.clip.h)));
    }
    const int want[4] = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (clipOn_ && std::equal(want, want + 4, clip_)) return;
    std::copy(want, want + 4, clip_);
    // An empty clip rectangle would mean "no clipping" to SDL: use a 1-pixel one off screen instead.
    const SDL_Rect r =
        want[2] > 0 && want[3] > 0 ? SDL_Rect{want[0], want[1], want[2], want[3]} : SDL_Rect{-10, -10, 1, 1};
    SDL_RenderSetClipRect(renderer_, &r);
    clipOn_ = true;
}

void Renderer::DrawPolygon(SDL_Texture* texture, const DrawItem& item, const float* uv, int points) {
    if (points < 3) return;
    const SDL_Color colour{Byte(item.color.r), Byte(item.color.g), Byte(item.color.b), Byte(item.color.a)};
    const float px = item.dst.x + item.pivot.x * item.dst.w, py = item.dst.y + item.pivot.y * item.dst.h;
    const float r = item.rotation * kDegToRad, c = std::cos(r), s = std::sin(r);
    std::vector<SDL_Vertex> v(static_cast<size_t>(points));
    for (int i = 0; i < points; ++i) {
        const float u = uv[2 * i], w = uv[2 * i + 1];
        const float dx = item.dst.x + u * item.dst.w - px, dy = item.dst.y + w * item.dst.h - py;
        // Counter-clockwise on screen (y down).
        v[static_cast<size_t>(i)].position = {px + dx * c + dy * s, py - dx * s + dy * c};
        v[static_cast<size_t>(i)].color = colour;
        v[static_cast<size_t>(i)].tex_coord = {item.flipX ? 1.0f - u : u, item.flipY ? 1.0f - w : w};
    }
    std::vector<int> indices;
    indices.reserve(static_cast<size_t>(points - 2) * 3);
    for (int i = 1; i + 1 < points; ++i) {
        indices.push_back(0);
        indices.push_back(i);
        indices.push_back(i + 1);
    }
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    SDL_RenderGeometry(renderer_, texture, v.data(), points, indices.data(), static_cast<int>(indices.size()));
}

void Renderer::StandIn(const DrawItem& item) {
    incomplete_ = true;
    Rect b;
    if (ItemBounds(item, b)) standIns_.push_back(b);
}

void Renderer::DrawTiles(const DrawItem& item, const Assets& assets) {
    const SDL_Rect whole{static_cast<int>(std::lround(item.dst.x)), static_cast<int>(std::lround(item.dst.y)),
                         std::max(1, static_cast<int>(std::lround(item.dst.w))),
                         std::max(1, static_cast<int>(std::lround(item.dst.h)))};
    const int rows = SpriteTextures::kTileRows;
    // A window rasterising in the background makes the tiles there when the whole picture
    // has another size at hand to show from meanwhile (a backdrop shipped for another screen).
    bool standChecked = false;
    SpriteTextures::Lookup stand;
    for (int row = 0; row * rows < whole.h; ++row) {
        const SDL_Rect dst{whole.x, whole.y + row * rows, whole.w, std::min(rows, whole.h - row * rows)};
        // Only the tiles on screen (and in the rectangle redrawn) are drawn, or made.
        if (dst.y >= outH_ || dst.y + dst.h <= 0 || dst.x >= outW_ || dst.x + dst.w <= 0) continue;
        if (hasArea_ && (dst.y >= area_[1] + area_[3] || dst.y + dst.h <= area_[1])) continue;
        if (!standChecked && sprites_.rasterisingLater() && !sprites_.HasTile(item.sprite, whole.w, whole.h, row)) {
            standChecked = true;
            stand = sprites_.TileStandIn(assets, item.sprite, whole.w, whole.h);
        }
        auto look = sprites_.GetTile(assets, item.sprite, whole.w, whole.h, row, stand.texture != nullptr);
        const SDL_Rect* from = nullptr;
        SDL_Rect band;
        if (!look.texture && !look.exact && stand.texture) {
            // Its band of the stand-in, stretched.
            int tw = 0, th = 0;
            SDL_QueryTexture(stand.texture, nullptr, nullptr, &tw, &th);
            const double perRow = static_cast<double>(th) / whole.h;
            const int top = static_cast<int>(std::lround((dst.y - whole.y) * perRow));
            const int bottom = static_cast<int>(std::lround((dst.y + dst.h - whole.y) * perRow));
            band = {0, top, tw, std::max(1, bottom - top)};
            from = &band;
            look.texture = stand.texture;
        }
        if (!look.texture) continue;
        if (!look.exact) StandIn(item);
        SDL_SetTextureBlendMode(look.texture, item.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(look.texture, Byte(item.color.r), Byte(item.color.g), Byte(item.color.b));
        SDL_SetTextureAlphaMod(look.texture, Byte(item.color.a));
        SDL_RenderCopy(renderer_, look.texture, from, &dst);
        ++stats_.copies;
    }
}

namespace {

SDL_BlendMode BlendOf(const DrawItem& item, bool opaque) {
    // An opaque picture drawn opaque covers what lies below: a plain copy gives the same pixels.
    if (item.additive) return SDL_BLENDMODE_ADD;
    return opaque && item.color.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

}  // namespace

bool Renderer::DrawTurned(const DrawItem& item, const Assets& assets) {
    // A whole number of quarter turns (a link lying on its side), mirrored or not: the
    // picture turned once is copied 1:1 where it lands.
    const float turns = item.rotation / 90.0f;
    const float whole = std::round(turns);
    if (std::fabs(turns - whole) > 1e-4f) return false;
    int quarter = static_cast<int>(static_cast<long>(whole) % 4);
    if (quarter < 0) quarter += 4;
    // Upside down is mirrored and turned twice; both ways at once is turned twice.
    bool mirrored = item.flipX;
    if (item.flipY) {
        mirrored = !mirrored;
        quarter = (quarter + 2) % 4;
    }
    const int orientation = SpriteTextures::Orientation(quarter, mirrored);
    if (orientation == 0) return false;  // drawn as it stands
    const auto look = sprites_.Get(assets, item.sprite, item.dst.w, item.dst.h, orientation);
    if (!look.texture) {
        // No time left to make it: turned on the way this once, and drawn again.
        if (!look.exact) StandIn(item);
        return false;
    }
    // The item's whole-pixel size turned (a squashed picture's texture keeps its
    // aspect and is stretched into it, as an upright one is).
    const int pw = std::max(1, static_cast<int>(std::lround(item.dst.w)));
    const int ph = std::max(1, static_cast<int>(std::lround(item.dst.h)));
    const int tw = quarter % 2 ? ph : pw, th = quarter % 2 ? pw : ph;
    // Where the turned rectangle lands: its corners turned about the pivot.
    const float px = item.dst.x + item.pivot.x * item.dst.w, py = item.dst.y + item.pivot.y * item.dst.h;
    const float dx0 = item.dst.x - px, dy0 = item.dst.y - py;
    const float dx1 = dx0 + item.dst.w, dy1 = dy0 + item.dst.h;
    float x0 = 0, y0 = 0;
    switch (quarter) {  // counter-clockwise on screen: (dx, dy) -> (dy, -dx)
        case 0:
            x0 = px + dx0, y0 = py + dy0;
            break;
        case 1:
            x0 = px + dy0, y0 = py - dx1;
            break;
        case 2:
            x0 = px - dx1, y0 = py - dy1;
            break;
        default:
            x0 = px - dy1, y0 = py + dx0;
            break;
    }
    const SDL_Rect dst{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)), tw, th};
    SDL_SetTextureBlendMode(look.texture, BlendOf(item, look.opaque));
    SDL_SetTextureColorMod(look.texture, Byte(item.color.r), Byte(item.color.g), Byte(item.color.b));
    SDL_SetTextureAlphaMod(look.texture, Byte(item.color.a));
    SDL_RenderCopy(renderer_, look.texture, nullptr, &dst);
    ++stats_.copies;
    int sw = 0, sh = 0;
    SDL_QueryTexture(look.texture, nullptr, nullptr, &sw, &sh);
    if (sw != tw || sh != th) stats_.scaledPixels += OnScreen({x0, y0, static_cast<float>(tw), static_cast<float>(th)});
    return true;
}

void Renderer::DrawSprite(const DrawItem& item, const Assets& assets) {
    if (item.fill != FillMethod::None && item.fillAmount <= 0.0f) return;
    if (item.rotation == 0.0f && !item.flipX && !item.flipY &&
        (item.fill == FillMethod::None || item.fillAmount >= 1.0f) &&
        sprites_.Tiled(assets, item.sprite, item.dst.w, item.dst.h)) {
        DrawTiles(item, assets);
        return;
    }
    const bool plain = item.fill == FillMethod::None || item.fillAmount >= 1.0f;
    const bool atRest = RestFactor(item.restScale.x) == 1.0f && RestFactor(item.restScale.y) == 1.0f;
    if (plain && atRest && (item.rotation != 0.0f || item.flipX || item.flipY) && DrawTurned(item, assets)) return;
    // Growing with its animation (a popup opening): the picture at rest, scaled.
    const auto look = sprites_.Get(assets, item.sprite, item.dst.w / RestFactor(item.restScale.x),
                                   item.dst.h / RestFactor(item.restScale.y));
    if (!look.texture) return;
    if (!look.exact) StandIn(item);
    SDL_Texture* tex = look.texture;
    SDL_SetTextureBlendMode(tex, BlendOf(item, look.opaque));
    ++stats_.copies;

    if (item.fill != FillMethod::None && item.fillAmount < 1.0f) {
        const float a = std::clamp(item.fillAmount, 0.0f, 1.0f);
        if (item.fill == FillMethod::Radial360) {
            // A fan from the centre over the swept part of the square.
            static constexpr float kOrigins[4] = {0.0f, 90.0f, 180.0f, 270.0f};  // top, right, bottom, left
            const float start = kOrigins[std::clamp(item.fillOrigin, 0, 3)];
            const float sign = item.fillClockwise ? 1.0f : -1.0f;
            const float sweep = a * 360.0f;
            std::vector<float> steps{0.0f};
            for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
                float s = std::fmod(sign * (corner - start) + 720.0f, 360.0f);
                if (s > 0.0f && s < sweep) steps.push_back(s);
            }
            std::sort(steps.begin(), steps.end());
            steps.push_back(sweep);
            std::vector<float> uv{0.5f, 0.5f};
            for (float s : steps) {
                float u, v;
                SquarePoint(start + sign * s, u, v);
                uv.push_back(u);
                uv.push_back(v);
            }
            DrawPolygon(tex, item, uv.data(), static_cast<int>(uv.size() / 2));
            stats_.scaledPixels += OnScreen(item.dst) * a;
            return;
        }
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        if (item.fill == FillMethod::Horizontal) {
            if (item.fillOrigin == 0)
                u1 = a;
            else
                u0 = 1.0f - a;
        } else {
            if (item.fillOrigin == 0)
                v0 = 1.0f - a;
            else
                v1 = a;
        }
        const float quad[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
        DrawPolygon(tex, item, quad, 4);
        stats_.scaledPixels += OnScreen(item.dst) * a;
        return;
    }

    SDL_SetTextureColorMod(tex, Byte(item.color.r), Byte(item.color.g), Byte(item.color.b));
    SDL_SetTextureAlphaMod(tex, Byte(item.color.a));
    const SDL_FRect dst{item.dst.x, item.dst.y, item.dst.w, item.dst.h};
    if (item.rotation == 0.0f && !item.flipX && !item.flipY) {
        // Whole pixels, the size the texture was rasterised at: a 1:1 copy.
        const SDL_Rect snapped{static_cast<int>(std::lround(item.dst.x)), static_cast<int>(std::lround(item.dst.y)),
                               std::max(1, static_cast<int>(std::lround(item.dst.w))),
                               std::max(1, static_cast<int>(std::lround(item.dst.h)))};
        SDL_RenderCopy(renderer_, tex, nullptr, &snapped);
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        if (tw != snapped.w || th != snapped.h)
            stats_.scaledPixels +=
                OnScreen({item.dst.x, item.dst.y, static_cast<float>(snapped.w), static_cast<float>(snapped.h)});
    } else {
        const SDL_FPoint centre{item.pivot.x * item.dst.w, item.pivot.y * item.dst.h};
        SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, -item.rotation, &centre, FlipOf(item));
        stats_.scaledPixels += OnScreen(item.dst);
    }
}

void Renderer::DrawRect(const DrawItem& item) {
    ++stats_.rects;
    if (item.rotation != 0.0f) {
        static constexpr float kQuad[8] = {0, 0, 1, 0, 1, 1, 0, 1};
        SDL_SetRenderDrawBlendMode(renderer_, item.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        DrawPolygon(nullptr, item, kQuad, 4);
        return;
    }
    const bool opaque = item.color.a >= 1.0f && !item.additive;
    SDL_SetRenderDrawBlendMode(renderer_, opaque          ? SDL_BLENDMODE_NONE
                                          : item.additive ? SDL_BLENDMODE_ADD
                                                          : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, Byte(item.color.r), Byte(item.color.g), Byte(item.color.b), Byte(item.color.a));
    const SDL_FRect r{item.dst.x, item.dst.y, item.dst.w, item.dst.h};
    SDL_RenderFillRectF(renderer_, &r);
}

void Renderer::DrawText(const DrawItem& item) {
    // Growing with its animation (a popup opening): the text laid out as at rest, in a
    // rectangle of its rest size about the same pivot, and the whole block scaled.
    const float scale = RestFactor(item.restScale.y);
    const bool scaled = scale != 1.0f && RestFactor(item.restScale.x) == scale;
    DrawItem rest;
    if (scaled) {
        rest = item;
        rest.fontPx /= scale;
        rest.minFontPx /= scale;
        rest.outlinePx /= scale;
        const float px = item.dst.x + item.pivot.x * item.dst.w, py = item.dst.y + item.pivot.y * item.dst.h;
        rest.dst = {px - item.pivot.x * item.dst.w / scale, py - item.pivot.y * item.dst.h / scale, item.dst.w / scale,
                    item.dst.h / scale};
    }
    const DrawItem& laid = scaled ? rest : item;
    const TextRenderer::Block* block = text_.Get(laid);
    if (!block) return;
    const int column = static_cast<int>(laid.align) % 3, row = static_cast<int>(laid.align) / 3;
    float x = laid.dst.x + (laid.dst.w - static_cast<float>(block->textWidth)) * 0.5f * static_cast<float>(column);
    float y = laid.dst.y + (laid.dst.h - static_cast<float>(block->textHeight)) * 0.5f * static_cast<float>(row);
    x -= static_cast<float>(block->pad);
    y -= static_cast<float>(block->pad);
    float bw = static_cast<float>(block->width), bh = static_cast<float>(block->height);
    if (scaled) {
        const float px = item.dst.x + item.pivot.x * item.dst.w, py = item.dst.y + item.pivot.y * item.dst.h;
        x = px + (x - px) * scale;
        y = py + (y - py) * scale;
        bw *= scale;
        bh *= scale;
    }
    SDL_SetTextureColorMod(block->texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(block->texture, Byte(item.color.a));
    SDL_SetTextureBlendMode(block->texture, item.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    ++stats_.copies;
    if (item.rotation == 0.0f && !scaled) {
        // Whole pixels keep glyphs sharp.
        const SDL_Rect dst{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), block->width,
                           block->height};
        SDL_RenderCopy(renderer_, block->texture, nullptr, &dst);
        return;
    }
    stats_.scaledPixels += OnScreen({x, y, bw, bh});
    const SDL_FRect dst{x, y, bw, bh};
    const SDL_FPoint centre{item.dst.x + item.pivot.x * item.dst.w - x, item.dst.y + item.pivot.y * item.dst.h - y};
    SDL_RenderCopyExF(renderer_, block->texture, nullptr, &dst, -item.rotation, &centre, SDL_FLIP_NONE);
}

}  // namespace Quillfen::Engine
