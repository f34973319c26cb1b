#pragma once
#include <array>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/Draw.h"
#include "engine/render/LruCache.h"
#include "engine/services/FontLocator.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): the library's own name

namespace Quillfen::Engine {

// Text for one SDL renderer through SDL2_ttf: the rounded game font (found by
// fontconfig), DejaVu Sans for glyphs it lacks or when it is not installed.
// Sizes are in pixels; lines wrap at the item's width; an outline is drawn
// under the fill. Laid-out blocks are cached as textures (least recently used
// ones go); alpha is applied when drawing, so fades reuse the texture.
class TextRenderer {
public:
    struct Block {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;          // the texture
        int textWidth = 0, textHeight = 0;  // the text without its outline
        int pad = 0;                        // outline width around the text
    };

    explicit TextRenderer(SDL_Renderer* renderer, size_t maxTextures = 512, size_t maxBytes = 48u << 20);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Null for an empty text or when no font can be found.
    const Block* Get(const DrawItem& item);
    // Size in pixels of the text laid out as Get would (no outline).
    std::pair<int, int> Measure(const std::string& text, float fontPx, bool bold, float wrapWidth);
    // The size in whole pixels Get draws the item's text at: its fontPx, or with a best fit
    // (minFontPx > 0) the largest size down to minFontPx at which the text, wrapped at
    // dst's width, fits inside dst (minFontPx itself when none does).
    int FittedPx(const DrawItem& item);

    bool hasFont() const { return !Faces()[0].empty(); }
    // The files in use: 0 regular, 1 bold, 2 fallback regular, 3 fallback bold.
    const std::string& fontPath(int face) const { return Faces()[static_cast<size_t>(face)]; }
    // The font files to use, found already (the start's check): no lookup of
    // its own. Takes effect when no text has been drawn yet.
    void SetFaces(const FontLocator::GameFaces& faces) {
        paths_ = {faces.regular, faces.bold, faces.fallbackRegular, faces.fallbackBold};
        facesKnown_ = true;
    }
    size_t textureCount() const { return cache_.size(); }
    void Clear();
    // Drops every texture (fonts stay open) and draws with another SDL renderer from now on.
    void SetRenderer(SDL_Renderer* renderer) {
        cache_.Clear();
        renderer_ = renderer;
    }

private:
    struct Run {
        std::string text;
        int face;
        int width = 0;
    };
    struct Line {
        std::vector<Run> runs;
        int width = 0;
    };
    // The font files, looked up on first use.
    const std::array<std::string, 4>& Faces() const;
    TTF_Font* Font(int face, int px);
    std::vector<Run> Runs(const std::string& text, bool bold, int px);
    int Width(std::vector<Run>& runs, int px);
    std::vector<Line> Layout(const std::string& text, bool bold, int px, int wrapWidth);
    SDL_Surface* RenderBlock(const std::vector<Line>& lines, const DrawItem& item, int px, int outline, Block& block);

    SDL_Renderer* renderer_;
    mutable std::array<std::string, 4> paths_;
    mutable bool facesKnown_ = false;
    std::map<std::pair<int, int>, TTF_Font*> fonts_;
    std::map<std::string, std::string> fontFiles_;  // the bytes of each font file, which its open fonts read
    std::set<std::string> unusable_;                // font files that would not open, said once each
    LruCache<std::string, Block> cache_;
    std::map<std::string, int> fitted_;  // best-fit sizes already worked out
    // The widest line of a text laid out without wrapping, by text, size and weight.
    int NaturalWidth(const std::string& text, bool bold, int px);
    std::unordered_map<std::string, int> natural_;
    bool ttfStarted_ = false;
};

}  // namespace Quillfen::Engine
