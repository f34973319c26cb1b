/*
 * Turns text items into textures for an SDL renderer and keeps them in a cache. Get settles the
 * pixel size through FittedPx, builds a key from whatever shapes the picture and, on a miss, has
 * Layout break the text into lines of single-font runs, which RenderBlock paints on a surface to
 * be uploaded. Layout also serves Measure, so measured and drawn text break alike. Font opens
 * faces on demand for all of these steps, and the pointers it returns last until Clear or the
 * trimming in Get closes them, so they must not be kept between calls.
 */
#include "engine/render/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/services/FontLocator.h"

namespace Quillfen::Engine {

namespace {

// A soft limit: Get compares against it before laying out a new picture, so the size search in
// FittedPx and the spare faces can take the count past it for a while.
constexpr size_t kMaxOpenFonts = 48;

// Colour channel from 0..1 to 0..255, rounded to nearest: 0.5 gives 127.5 and so 128. Values
// outside the range are clamped first, so the cast cannot wrap.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Decodes one UTF-8 code point at s[i], advancing i; malformed bytes give U+FFFD.
uint32_t NextCodePoint(const std::string& s, size_t& i) {
    // The lead byte tells how many bytes follow and holds the top bits of the code point. For C3
    // A9, extra is 1 and cp starts as 3; the loop below then makes (3 << 6) | 0x29 = 0xE9. The
    // caller must pass i < s.size().
    const auto b0 = static_cast<unsigned char>(s[i]);
    int extra = 0;
    uint32_t cp = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // The last byte needed is at i + extra, so it must lie inside the string. A sequence cut off
    // by the end uses up all that is left, which also ends the caller's loop.
    if (i + static_cast<size_t>(extra) >= s.size()) {
        i = s.size();
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        // Only the lead byte is skipped here, so the byte that broke the sequence is decoded
        // afresh on the next call. As i always moves on by at least one, a loop over malformed
        // text still ends.
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

// Straight-alpha "over" of src onto dst at (x, y); both ARGB8888.
void BlendOver(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
    // Clips to the part both surfaces share, so x and y may be negative or reach past the edge; px
    // - x and py - y then stay inside src.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(dst->w, x + src->w), y1 = std::min(dst->h, y + src->h);
    for (int py = y0; py < y1; ++py) {
        auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + py * dst->pitch);
        const auto* s =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) + (py - y) * src->pitch);
        for (int px = x0; px < x1; ++px) {
            const uint32_t sp = s[px - x];
            const uint32_t sa = sp >> 24;
            if (sa == 0) continue;
            uint32_t& dp = d[px];
            const uint32_t da = dp >> 24;
            // An opaque source or an empty destination needs no mixing, and the plain copy keeps
            // the source's colour and alpha exact.
            if (sa == 255 || da == 0) {
                dp = sp;
                continue;
            }
            // Two pixels of alpha 128 give fs = 0.502, fd = 0.502 * 0.498 = 0.25 and fo = 0.752,
            // so alpha 192 with about two thirds of the colour from the source. Dividing by fo
            // keeps the colour unmultiplied; fo cannot be zero because sa is not.
            const float fs = static_cast<float>(sa) / 255.0f, fd = static_cast<float>(da) / 255.0f * (1.0f - fs);
            const float fo = fs + fd;
            auto mix = [&](int shift) {
                const float c =
                    (static_cast<float>((sp >> shift) & 0xFF) * fs + static_cast<float>((dp >> shift) & 0xFF) * fd) /
                    fo;
                return static_cast<uint32_t>(std::lround(c)) << shift;
            };
            dp = (static_cast<uint32_t>(std::lround(fo * 255.0f)) << 24) | mix(16) | mix(8) | mix(0);
        }
    }
}

// Takes ownership of s: the caller frees only what comes back, which is s itself or a converted
// copy. Null passes through, and a failed conversion gives null with s already freed.
SDL_Surface* AsArgb(SDL_Surface* s) {
    if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return c;
}

}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer, size_t maxTextures, size_t maxBytes)
    : renderer_(renderer), cache_(maxTextures, maxBytes, [](const std::string&, Block& b) {
          if (b.texture) SDL_DestroyTexture(b.texture);
          b.texture = nullptr;
      }) {
    // Remembered so that TTF_Quit is called only to match a successful start; without one, Font
    // returns null and no text is made.
    ttfStarted_ = TTF_Init() == 0;
}

// Looks the faces up on first use and keeps the answer, even across Clear. The order matters: 0
// regular, 1 bold, 2 and 3 their spares, so the spare of a main face is always face + 2.
const std::array<std::string, 4>& TextRenderer::Faces() const {
    if (facesKnown_) return paths_;
    facesKnown_ = true;
    const FontLocator::GameFaces faces = FontLocator::RememberedGameFaces({});
    paths_ = {faces.regular, faces.bold, faces.fallbackRegular, faces.fallbackBold};
    return paths_;
}

TextRenderer::~TextRenderer() {
    // Fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    Clear();
    if (ttfStarted_) TTF_Quit();
}

// Drops pictures, measurements and open fonts, but keeps the face paths and the font files' bytes,
// so text can be drawn again without reading the files. Blocks handed out by Get are no longer
// valid afterwards.
void TextRenderer::Clear() {
    cache_.Clear();
    fitted_.clear();
    natural_.clear();
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
}

// Returns the open font for a face and pixel size, or null when neither it nor its spare can be
// used. The font stays owned by fonts_, so callers must not close it.
TTF_Font* TextRenderer::Font(int face, int px) {
    if (!ttfStarted_) return nullptr;
    Faces();
    const std::string& path = paths_[static_cast<size_t>(face)];
    if (path.empty()) return nullptr;
    const auto key = std::make_pair(face, px);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    // The file is read once and each size opened from memory: glyphs loaded
    // later cost no seek and read of the file.
    auto bytes = fontFiles_.find(path);
    if (bytes == fontFiles_.end()) {
        std::string data;
        if (SDL_RWops* in = SDL_RWFromFile(path.c_str(), "rb")) {
            const Sint64 size = SDL_RWsize(in);
            // A file of 64 MiB or more, or one that cannot be read whole, is remembered as empty
            // and opened by its path below. The limit also keeps the size within the int that
            // SDL_RWFromConstMem takes.
            if (size > 0 && size < (64 << 20)) {
                data.resize(static_cast<size_t>(size));
                if (SDL_RWread(in, data.data(), 1, data.size()) != data.size()) data.clear();
            }
            SDL_RWclose(in);
        }
        bytes = fontFiles_.emplace(path, std::move(data)).first;
    }
    // The font reads from these bytes for as long as it is open, so an entry of fontFiles_ must
    // not be changed or removed before its fonts are closed. The 1 hands the stream to SDL_ttf,
    // which closes it with the font.
    TTF_Font* font =
        bytes->second.empty()
            ? TTF_OpenFont(path.c_str(), px)
            : TTF_OpenFontRW(SDL_RWFromConstMem(bytes->second.data(), static_cast<int>(bytes->second.size())), 1, px);
    if (!font) {
        // Said once; the main faces fall back to the spare ones, so the text still shows.
        if (unusable_.insert(path).second)
            std::fprintf(stderr, "quillfen: cannot draw text with %s (%s)%s\n", path.c_str(), TTF_GetError(),
                         face < 2 && !paths_[static_cast<size_t>(face + 2)].empty() ? "; using the spare font" : "");
        if (face >= 2 || paths_[static_cast<size_t>(face + 2)].empty() || paths_[static_cast<size_t>(face + 2)] == path)
            return nullptr;
        // The spare takes the main face's place for good, so later sizes go straight to it. The
        // retry ends at the latest on the next failure, since both paths are then equal.
        paths_[static_cast<size_t>(face)] = paths_[static_cast<size_t>(face + 2)];
        return Font(face, px);
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts_[key] = font;
    return font;
}

// Splits text into stretches drawn with one font each, going to the spare face only for characters
// the main one lacks and the spare has. A character missing from both stays with the main face.
std::vector<TextRenderer::Run> TextRenderer::Runs(const std::string& text, bool bold, int px) {
    const int primary = bold ? 1 : 0, fallback = bold ? 3 : 2;
    // The main face is opened first because that may replace its path with the spare's; the
    // comparison below then sees equal paths and does not open the same file twice.
    TTF_Font* main = Font(primary, px);
    TTF_Font* spare =
        paths_[static_cast<size_t>(fallback)] != paths_[static_cast<size_t>(primary)] ? Font(fallback, px) : nullptr;
    std::vector<Run> runs;
    size_t i = 0;
    while (i < text.size()) {
        const size_t start = i;
        const uint32_t cp = NextCodePoint(text, i);
        int face = primary;
        const bool neutral = cp == ' ' || cp == '\t';
        if (!neutral && main && spare && !TTF_GlyphIsProvided32(main, cp) && TTF_GlyphIsProvided32(spare, cp))
            face = fallback;
        // Spaces and tabs join whatever run comes before them, so they do not split it. With X
        // found only in the spare face, "a X b" becomes "a ", "X " and "b".
        if (!runs.empty() && (runs.back().face == face || neutral)) {
            runs.back().text.append(text, start, i - start);
        } else {
            runs.push_back({text.substr(start, i - start), face});
        }
    }
    return runs;
}

// Measures each run and stores its width in it; RenderBlock moves along the line by these same
// widths, so the drawn line matches the measured one. A run without a usable font counts as 0.
int TextRenderer::Width(std::vector<Run>& runs, int px) {
    int total = 0;
    for (Run& r : runs) {
        int w = 0, h = 0;
        if (TTF_Font* f = Font(r.face, px)) TTF_SizeUTF8(f, r.text.c_str(), &w, &h);
        r.width = w;
        total += w;
    }
    return total;
}

std::vector<TextRenderer::Line> TextRenderer::Layout(const std::string& text, bool bold, int px, int wrapWidth) {
    std::vector<Line> lines;
    auto finish = [&](const std::string& s) {
        Line line;
        line.runs = Runs(s, bold, px);
        line.width = Width(line.runs, px);
        lines.push_back(std::move(line));
    };
    size_t start = 0;
    // The <= lets an empty last paragraph through: "a\n" gives two lines and an empty text gives
    // one. So the result is never empty, which the lines.size() - 1 in Measure and RenderBlock
    // relies on.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string paragraph = text.substr(start, end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        if (wrapWidth <= 0) {
            finish(paragraph);
        } else {
            std::string line;
            size_t w = 0;
            bool any = false;
            // Fills lines greedily, word by word. With words 40 wide, spaces 10 and a limit of
            // 100, "aa bb" (90) stays together and "cc" (140 with it) starts a new line. Repeated
            // spaces show up as empty words and so are kept within a line.
            while (w <= paragraph.size()) {
                size_t sp = paragraph.find(' ', w);
                if (sp == std::string::npos) sp = paragraph.size();
                const std::string word = paragraph.substr(w, sp - w);
                std::string candidate = any ? line : word;
                if (any) {
                    candidate += ' ';
                    candidate += word;
                }
                auto runs = Runs(candidate, bold, px);
                // The first word of a paragraph is taken unmeasured and words are never split, so
                // a line can be wider than wrapWidth; callers that need a fit must check the width
                // too.
                if (any && Width(runs, px) > wrapWidth) {
                    finish(line);
                    line = word;
                } else {
                    line = std::move(candidate);
                }
                any = true;
                w = sp + 1;
            }
            finish(line);
        }
        start = end + 1;
    }
    return lines;
}

// Size of the text without any outline. A wrapWidth below 1 floors to 0 or less and means no
// wrapping; empty text or an unusable font gives 0 x 0.
std::pair<int, int> TextRenderer::Measure(const std::string& text, float fontPx, bool bold, float wrapWidth) {
    const int px = std::max(1, static_cast<int>(std::lround(fontPx)));
    TTF_Font* main = Font(bold ? 1 : 0, px);
    if (!main || text.empty()) return {0, 0};
    const auto lines = Layout(text, bold, px, static_cast<int>(std::floor(wrapWidth)));
    int w = 0;
    for (const Line& l : lines) w = std::max(w, l.width);
    // Only the last line counts with its full height: three lines with a skip of 20 and a height
    // of 24 take 2 * 20 + 24 = 64.
    const int h = static_cast<int>(lines.size() - 1) * TTF_FontLineSkip(main) + TTF_FontHeight(main);
    return {w, h};
}

// Paints the lines on a new transparent surface, which the caller must free, and fills in the
// block's measures. The main font must be known to open, as Get makes sure, since its metrics are
// read unchecked.
SDL_Surface* TextRenderer::RenderBlock(const std::vector<Line>& lines, const DrawItem& item, int px, int outline,
                                       Block& block) {
    TTF_Font* main = Font(item.bold ? 1 : 0, px);
    const int skip = TTF_FontLineSkip(main), height = TTF_FontHeight(main);
    int textW = 0;
    for (const Line& l : lines) textW = std::max(textW, l.width);
    const int textH = static_cast<int>(lines.size() - 1) * skip + height;
    block.textWidth = textW;
    block.textHeight = textH;
    block.pad = outline;
    // The outline needs room on both sides: text 100 wide with an outline of 3 gives a picture 106
    // wide. At least one pixel is kept, as a surface without area could not become a texture.
    block.width = std::max(1, textW + 2 * outline);
    block.height = std::max(1, textH + 2 * outline);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, block.width, block.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    SDL_FillRect(out, nullptr, 0);

    const int column = static_cast<int>(item.align) % 3;  // 0 left, 1 centre, 2 right
    // The fill is painted opaque whatever item.color.a says, and the key in Get leaves that alpha
    // out as well, so items that differ only in it share one picture.
    const SDL_Color fill{Byte(item.color.r), Byte(item.color.g), Byte(item.color.b), 255};
    const SDL_Color edge{Byte(item.outlineColor.r), Byte(item.outlineColor.g), Byte(item.outlineColor.b),
                         Byte(item.outlineColor.a)};
    // The outline pass goes first over every line, so no outline covers a neighbouring fill.
    for (int pass = outline > 0 ? 0 : 1; pass < 2; ++pass) {
        for (size_t li = 0; li < lines.size(); ++li) {
            const Line& line = lines[li];
            int x = outline + (column == 0 ? 0 : column == 1 ? (textW - line.width) / 2 : textW - line.width);
            const int y = outline + static_cast<int>(li) * skip;
            for (const Run& run : line.runs) {
                TTF_Font* font = Font(run.face, px);
                if (!font || run.text.empty()) {
                    x += run.width;
                    continue;
                }
                if (pass == 0) {
                    TTF_SetFontOutline(font, outline);
                    SDL_Surface* s = AsArgb(TTF_RenderUTF8_Blended(font, run.text.c_str(), edge));
                    // The outline is a setting of the shared font, so it is put back at once;
                    // otherwise the fill pass and later measurements would use outlined glyphs.
                    TTF_SetFontOutline(font, 0);
                    if (s) {
                        // Bake the outline colour's own alpha into the pixels.
                        if (edge.a < 255) {
                            for (int py = 0; py < s->h; ++py) {
                                auto* row =
                                    reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + py * s->pitch);
                                for (int q = 0; q < s->w; ++q) {
                                    const uint32_t a = ((row[q] >> 24) * edge.a + 127) / 255;
                                    row[q] = (row[q] & 0x00FFFFFFu) | (a << 24);
                                }
                            }
                        }
                        // The outlined glyphs reach `outline` pixels further out on each side, so
                        // they are moved up and left by that much to sit around the fill drawn at
                        // (x, y).
                        BlendOver(out, s, x - outline, y - outline);
                        SDL_FreeSurface(s);
                    }
                } else {
                    SDL_Surface* s = AsArgb(TTF_RenderUTF8_Blended(font, run.text.c_str(), fill));
                    if (s) {
                        BlendOver(out, s, x, y);
                        SDL_FreeSurface(s);
                    }
                }
                x += run.width;
            }
        }
    }
    return out;
}

// Width of the widest line when only line breaks in the text split it. The store is emptied whole
// once it has grown past 4096 entries, which costs only new measurements.
int TextRenderer::NaturalWidth(const std::string& text, bool bold, int px) {
    std::string key = fmt::format("{}\x1f{}\x1f{}", text, px, bold ? 1 : 0);
    if (auto it = natural_.find(key); it != natural_.end()) return it->second;
    const int width = Measure(text, static_cast<float>(px), bold, 0).first;
    if (natural_.size() > 4096) natural_.clear();
    natural_.emplace(std::move(key), width);
    return width;
}

// The font size to draw with: fontPx if the text fits its box or no smaller minimum is set, else
// the largest size found that fits, and minFontPx when none does.
int TextRenderer::FittedPx(const DrawItem& item) {
    const int px = std::clamp(static_cast<int>(std::lround(item.fontPx)), 1, 1024);
    const int least = std::clamp(static_cast<int>(std::lround(item.minFontPx)), 1, px);
    if (item.minFontPx <= 0 || least >= px || item.text.empty()) return px;
    // Rounded in the same way as the wrap width in Get, so the size chosen here is laid out there
    // with the same line breaks.
    const int wrap = std::max(0, static_cast<int>(std::floor(item.dst.w + 0.5f)));
    const int height = std::max(0, static_cast<int>(std::floor(item.dst.h + 0.5f)));
    const std::string key =
        fmt::format("{}\x1f{}\x1f{}\x1f{}\x1f{}\x1f{}", item.text, px, least, item.bold ? 1 : 0, wrap, height);
    if (auto it = fitted_.find(key); it != fitted_.end()) return it->second;
    auto fits = [&](int size) {
        const auto [w, h] = Measure(item.text, static_cast<float>(size), item.bold, static_cast<float>(wrap));
        return w <= wrap && h <= height;
    };
    int best = px;
    if (!fits(px)) {
        // The largest size that fits: sizes that fit form a run from the least upwards
        // (near enough: wrapping can make one size fit where a smaller one just does not).
        int lo = least, hi = px - 1;
        best = least;
        // Halves the range each time and keeps the last size that fitted. From 20 to 39 with 27
        // the largest fit, it tries 29, 24, 26, 27 and 28, and ends with 27.
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            if (fits(mid)) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    if (fitted_.size() > 4096) fitted_.clear();
    fitted_.emplace(key, best);
    return best;
}

// The picture for an item, made on first use. The block belongs to the cache, so the caller must
// not destroy its texture. Null means empty text or a failed step; failures are not stored, so the
// next call tries again.
const TextRenderer::Block* TextRenderer::Get(const DrawItem& item) {
    if (item.text.empty()) return nullptr;
    const int px = FittedPx(item);
    int outline = item.outlinePx > 0 ? std::max(1, static_cast<int>(std::lround(item.outlinePx))) : 0;
    if (item.outlineColor.a <= 0.0f) outline = 0;
    int wrap = std::max(0, static_cast<int>(std::floor(item.dst.w + 0.5f)));
    // A text that fits on its lines is laid out alike at any wider width: a
    // box that grows or shrinks around it (a pop) keeps its picture.
    if (wrap > 0 && NaturalWidth(item.text, item.bold, px) <= wrap) wrap = 0;
    const int column = static_cast<int>(item.align) % 3;
    // Everything that changes the pixels has to be in this key, or one item would be shown with
    // another's picture. The box height is left out because it acts only through px.
    const std::string key = fmt::format(
        "{}\x1f{}\x1f{}\x1f{}\x1f{}\x1f{:02x}{:02x}{:02x}\x1f{}\x1f{:02x}{:02x}{:02x}{:02x}", item.text, px,
        item.bold ? 1 : 0, wrap, column, Byte(item.color.r), Byte(item.color.g), Byte(item.color.b), outline,
        Byte(item.outlineColor.r), Byte(item.outlineColor.g), Byte(item.outlineColor.b), Byte(item.outlineColor.a));
    if (Block* hit = cache_.Get(key)) return hit;
    // Closing fonts is fine at this point because measuring is done and no font pointer is held;
    // the ones needed are opened again below from the bytes in memory.
    if (fonts_.size() > kMaxOpenFonts) {
        for (auto& [k, font] : fonts_) TTF_CloseFont(font);
        fonts_.clear();
    }
    if (!Font(item.bold ? 1 : 0, px)) return nullptr;
    const auto lines = Layout(item.text, item.bold, px, wrap);
    Block block;
    SDL_Surface* surface = RenderBlock(lines, item, px, outline, block);
    if (!surface) return nullptr;
    block.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!block.texture) return nullptr;
    SDL_SetTextureBlendMode(block.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(block.texture, SDL_ScaleModeLinear);
    // Four bytes a pixel, counted against the cache's byte limit: a 106 x 30 block counts as
    // 12720.
    const size_t bytes = static_cast<size_t>(block.width) * static_cast<size_t>(block.height) * 4u;
    return &cache_.Put(key, block, bytes);
}

}  // namespace Quillfen::Engine
