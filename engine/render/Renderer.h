#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Draw.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/render/SpriteTextures.h"
#include "engine/render/TextRenderer.h"
#include "engine/services/Assets.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace Quillfen::Engine {

class Context;

// Draws a context's frame with an SDL renderer (a window's, or a software
// renderer on a surface). A still screen costs nothing: when the frame's draw
// list equals the last one drawn and nothing asked for a redraw (resize,
// expose), Render neither draws nor presents. Whatever changes the draw list
// (a tween, a task, an animator, particles, the interface, any scene) is seen
// here, so no part of the game has to report it. Where the picture stays in
// place between frames (software rendering), only the rectangle around what
// changed is drawn again and presented.
class Renderer {
public:
    struct Stats {
        uint64_t framesDrawn = 0;
        uint64_t framesSkipped = 0;
        uint64_t framesPartial = 0;  // of those drawn, only a changed rectangle
        size_t items = 0;            // in the last list built
        // Of the last frame drawn: textured copies (sprites, texts), filled
        // rectangles, and destination pixels of copies that were scaled or
        // turned on the way (the costly kind on the software renderer).
        size_t copies = 0;
        size_t rects = 0;
        double scaledPixels = 0;
    };

    explicit Renderer(SDL_Renderer* renderer);  // not owned; must outlive this
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Builds the frame's draw list; draws and presents it when it differs from
    // the last frame drawn. True when it drew.
    bool Render(Context& ctx);
    // At rest (Render drew nothing): the sprite textures the still picture does
    // not use go, but for the latest ones worth a screen's pixels (what the next
    // move animates again). Nothing when the last frame drawn was only a
    // rectangle of it.
    void Settle() {
        if (haveLast_ && !patched_ && !incomplete_)
            sprites_.DropUnusedThisFrameBeyond(static_cast<size_t>(outW_) * static_cast<size_t>(outH_) * 4u);
    }
    // The next Render draws even if nothing changed (window resized or exposed).
    void Invalidate() { dirty_ = true; }
    // Builds and draws the frame at full quality without presenting, reads it
    // back and writes a PNG.
    bool SaveScreenshot(Context& ctx, const std::string& path);
    // The same for the last frame built (the assets it used are remembered).
    bool SaveScreenshot(const std::string& path);

    // Draws a list without presenting. With fullQuality every sprite is
    // rasterised at its own size this frame; otherwise new rasterisations stop
    // after `rasterBudgetMs` and nearby cached sizes stand in (the next frame
    // then draws again).
    // With `areas`, only those rectangles are cleared and drawn again.
    void Draw(const DrawList& list, const Assets& assets, bool fullQuality,
              const std::vector<SDL_Rect>* areas = nullptr);

    // Draws with another SDL renderer from now on (a new offscreen surface);
    // textures made for the old one are dropped first, so call it before
    // destroying the old renderer.
    void SetRenderer(SDL_Renderer* renderer);

    void SetPresent(bool present) { present_ = present; }
    // The target keeps its pixels between frames (a surface, a software
    // window): a frame may redraw only what changed.
    void SetRetained(bool retained) { retained_ = retained; }
    // Shows the frame instead of SDL_RenderPresent: the rectangles drawn, or
    // none for the whole frame (a software window presents just those parts).
    std::function<void(const SDL_Rect* rects, int count)> presentHook;
    double rasterBudgetMs = 4.0;

    // Whether the last frame drawn differed from the one before only in idle
    // items (DrawItem::idle): a window may treat it as a still frame.
    bool lastFrameIdleOnly() const { return idleOnly_; }

    // Whether every picture of the last frame drawn was at its own size (no stand-in).
    bool lastFrameExact() const { return !incomplete_; }
    const DrawList& lastDrawList() const { return last_; }
    const Stats& stats() const { return stats_; }
    SDL_Renderer* sdl() const { return renderer_; }
    SpriteTextures& sprites() { return sprites_; }
    TextRenderer& text() { return text_; }

private:
    void DrawSprite(const DrawItem& item, const Assets& assets);
    void DrawTiles(const DrawItem& item, const Assets& assets);   // a large picture, by rows
    bool DrawTurned(const DrawItem& item, const Assets& assets);  // false: not a quarter turn, or not ready
    void DrawRect(const DrawItem& item);
    void DrawText(const DrawItem& item);
    void DrawPolygon(SDL_Texture* texture, const DrawItem& item, const float* uv, int points);
    void ApplyClip(const DrawItem& item);
    bool ReadBack(const std::string& path);
    double OnScreen(const Rect& r) const;  // pixels of r inside the output
    // A few screen rectangles covering every item that differs between two
    // lists, and the pictures the last frame drew with stand-in sizes; false
    // when the whole frame must be drawn.
    bool Damage(const DrawList& before, const DrawList& after, std::vector<SDL_Rect>& out);
    // Many rectangles as the runs of a coarse grid's cells they touch; false when still too many.
    bool Coarsen(std::vector<Rect>& rects, int ow, int oh);
    // Screen pixels an item may touch, a text's from its laid-out block.
    bool Bounds(const DrawItem& item, Rect& out);
    // The item was drawn from another size of its picture: its own size comes next frame.
    void StandIn(const DrawItem& item);
    // Drawn by SDL sampling its picture (turned by any angle, filled in part), where a clip
    // rectangle's edge may change the pixels.
    static bool SampledWhenDrawn(const DrawItem& item);
    // The two lists differ only in idle items, pair by pair.
    static bool IdleOnly(const DrawList& before, const DrawList& after);
    void DrawPass(const DrawList& list, const Assets& assets, const SDL_Rect* area);

    SDL_Renderer* renderer_;
    SpriteTextures sprites_;
    TextRenderer text_;
    DrawListBuilder builder_;
    DrawList last_, next_;
    Assets lastAssets_;
    bool haveLast_ = false;
    bool dirty_ = true;
    bool incomplete_ = false;
    bool present_ = true;
    bool retained_ = false;
    bool patched_ = false;      // the last frame drew only a rectangle
    bool patchedBusy_ = false;  // of the rectangles drawn since the last whole frame, some not only for idle items
    bool idleOnly_ = false;
    bool hasArea_ = false;         // Draw is redrawing area_ only
    int area_[4] = {0, 0, 0, 0};   // x, y, w, h
    std::vector<SDL_Rect> areas_;  // of the last frame drawn in part
    std::vector<Rect> damage_;     // scratch for Damage
    std::vector<uint8_t> grid_;    // scratch for Coarsen
    std::vector<Rect> standIns_;   // of the last frame drawn, pictures drawn at a stand-in size
    bool clipOn_ = false;
    int clip_[4] = {0, 0, 0, 0};
    int outW_ = 0, outH_ = 0;
    Stats stats_;
};

}  // namespace Quillfen::Engine
