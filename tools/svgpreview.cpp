// svgpreview: rasterises the game's SVG sprites the way the game does (SDL2_image,
// IMG_LoadSizedSVG_RW at the size needed on screen) and composes review sheets:
//
//   sheet.png  every sprite at 96 px on the board colour, with its name
//   small.png  links, specials, blockers and collectables at 48 px and 32 px
//              (small_zoom.png: the same enlarged twice, pixel for pixel)
//   board.png  a mock 6x6 board: checker cells, layers, links turned as the board
//              turns them, connectors, a double link, a padlock, ice over pieces
//   big.png    (optional) the sprites named after the output folder at 256 px
//
// Build by hand, outside the build tree:
//   g++ -std=c++20 tools/svgpreview.cpp $(pkg-config --cflags --libs sdl2 SDL2_image) -o svgpreview
// Run:
//   SDL_VIDEODRIVER=dummy ./svgpreview assets/sprites OUT_DIR [NAME ...]

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr SDL_Color BoardColour{0x2a, 0x1f, 0x3d, 0xff};
constexpr SDL_Color LabelColour{0xd8, 0xcc, 0xf0, 0xff};

// Natural size of an SVG, read from the width and height attributes of its root.
struct SvgSize {
    int width = 128;
    int height = 128;
};

SvgSize ReadSvgSize(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    SvgSize size;
    const auto root = s.find("<svg");
    if (root == std::string::npos) return size;
    const auto rootEnd = s.find('>', root);
    auto attribute = [&](const std::string& name, int fallback) {
        const auto at = s.find(" " + name + "=\"", root);
        if (at == std::string::npos || at > rootEnd) return fallback;
        return std::atoi(s.c_str() + at + name.size() + 3);
    };
    size.width = attribute("width", 128);
    size.height = attribute("height", 128);
    return size;
}

// A tiny 3x5 font so the sheets can carry sprite names without a font file.
const std::map<char, const char*>& Glyphs() {
    static const std::map<char, const char*> glyphs{
        {'A', "010101111101101"}, {'B', "110101110101110"}, {'C', "011100100100011"}, {'D', "110101101101110"},
        {'E', "111100110100111"}, {'F', "111100110100100"}, {'G', "011100101101011"}, {'H', "101101111101101"},
        {'I', "111010010010111"}, {'J', "001001001101010"}, {'K', "101101110101101"}, {'L', "100100100100111"},
        {'M', "101111111101101"}, {'N', "110101101101101"}, {'O', "010101101101010"}, {'P', "110101110100100"},
        {'Q', "010101101110011"}, {'R', "110101110101101"}, {'S', "011100010001110"}, {'T', "111010010010010"},
        {'U', "101101101101111"}, {'V', "101101101101010"}, {'W', "101101111111101"}, {'X', "101101010101101"},
        {'Y', "101101010010010"}, {'Z', "111001010100111"}, {'0', "111101101101111"}, {'1', "010110010010111"},
        {'2', "110001010100111"}, {'3', "110001010001110"}, {'4', "101101111001001"}, {'5', "111100110001110"},
        {'6', "011100111101111"}, {'7', "111001010010010"}, {'8', "111101111101111"}, {'9', "111101111001110"},
        {'-', "000000111000000"}, {'_', "000000000000111"},
    };
    return glyphs;
}

void DrawText(SDL_Renderer* renderer, int x, int y, const std::string& text, int scale) {
    SDL_SetRenderDrawColor(renderer, LabelColour.r, LabelColour.g, LabelColour.b, 255);
    for (char c : text) {
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const auto glyph = Glyphs().find(upper);
        if (glyph != Glyphs().end()) {
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if (glyph->second[row * 3 + col] == '1') {
                        SDL_Rect dot{x + col * scale, y + row * scale, scale, scale};
                        SDL_RenderFillRect(renderer, &dot);
                    }
        }
        x += 4 * scale;
    }
}

// Names are written one '_'-separated word per line.
void DrawName(SDL_Renderer* renderer, int x, int y, const std::string& name) {
    std::stringstream words(name);
    std::string word;
    while (std::getline(words, word, '_')) {
        DrawText(renderer, x, y, word, 2);
        y += 12;
    }
}

// One offscreen canvas drawn with SDL's software renderer, like the game's headless mode.
class Canvas {
public:
    Canvas(int width, int height) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surface);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, BoardColour.r, BoardColour.g, BoardColour.b, 255);
        SDL_RenderClear(renderer);
    }
    ~Canvas() {
        for (auto& [key, texture] : textures) SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Rasterises the sprite at width x height (once per size) and draws it centred on
    // (cx, cy), turned by angle degrees clockwise on screen.
    bool Draw(const fs::path& svg, int width, int height, int cx, int cy, double angle = 0.0) {
        SDL_Texture* texture = Texture(svg, width, height);
        if (texture == nullptr) return false;
        int w = 0;
        int h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        SDL_Rect target{cx - w / 2, cy - h / 2, w, h};
        SDL_RenderCopyEx(renderer, texture, nullptr, &target, angle, nullptr, SDL_FLIP_NONE);
        return true;
    }

    void Fill(SDL_Rect rect, SDL_Color colour) {
        SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
        SDL_RenderFillRect(renderer, &rect);
    }

    // Saves the canvas, enlarged zoom times with nearest-pixel scaling when zoom > 1 so
    // that small sizes can be judged pixel by pixel.
    bool Save(const fs::path& path, int zoom = 1) {
        SDL_RenderFlush(renderer);
        SDL_Surface* image = surface;
        if (zoom > 1) {
            image = SDL_CreateRGBSurfaceWithFormat(0, surface->w * zoom, surface->h * zoom, 32, SDL_PIXELFORMAT_RGBA32);
            SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
            SDL_BlitScaled(surface, nullptr, image, nullptr);
        }
        const bool saved = IMG_SavePNG(image, path.string().c_str()) == 0;
        if (!saved)
            std::fprintf(stderr, "svgpreview: %s: %s\n", path.string().c_str(), IMG_GetError());
        else
            std::printf("wrote %s (%dx%d)\n", path.string().c_str(), image->w, image->h);
        if (image != surface) SDL_FreeSurface(image);
        return saved;
    }

    SDL_Renderer* renderer = nullptr;

private:
    SDL_Texture* Texture(const fs::path& svg, int width, int height) {
        const std::string key = svg.string() + "@" + std::to_string(width) + "x" + std::to_string(height);
        if (auto found = textures.find(key); found != textures.end()) return found->second;
        SDL_RWops* rw = SDL_RWFromFile(svg.string().c_str(), "rb");
        if (rw == nullptr) {
            std::fprintf(stderr, "svgpreview: cannot open %s\n", svg.string().c_str());
            return nullptr;
        }
        SDL_Surface* image = IMG_LoadSizedSVG_RW(rw, width, height);
        SDL_RWclose(rw);
        if (image == nullptr) {
            std::fprintf(stderr, "svgpreview: %s: %s\n", svg.string().c_str(), IMG_GetError());
            return nullptr;
        }
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, image);
        SDL_FreeSurface(image);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        textures[key] = texture;
        return texture;
    }

    SDL_Surface* surface = nullptr;
    std::map<std::string, SDL_Texture*> textures;
};

std::vector<std::string> SpriteNames(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".svg") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Lists the sprites with visible pixels in the outer two rows or columns at their natural
// size: right for the cells, which tile edge to edge, a clipping warning for anything else.
void ReportEdges(const fs::path& dir) {
    for (const auto& name : SpriteNames(dir)) {
        const fs::path svg = dir / (name + ".svg");
        const SvgSize size = ReadSvgSize(svg);
        SDL_RWops* rw = SDL_RWFromFile(svg.string().c_str(), "rb");
        if (rw == nullptr) continue;
        SDL_Surface* loaded = IMG_LoadSizedSVG_RW(rw, size.width, size.height);
        SDL_RWclose(rw);
        if (loaded == nullptr) continue;
        SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        int touching = 0;
        const auto* pixels = static_cast<const Uint8*>(image->pixels);
        for (int y = 0; y < image->h; ++y)
            for (int x = 0; x < image->w; ++x) {
                if (x > 1 && y > 1 && x < image->w - 2 && y < image->h - 2) continue;
                if (pixels[y * image->pitch + x * 4 + 3] > 16) ++touching;
            }
        if (touching > 0)
            std::printf("edge: %s has %d visible pixels within 2 px of its border\n", name.c_str(), touching);
        SDL_FreeSurface(image);
    }
}

// Every sprite at 96 px, wide ones spanning several slots.
bool WriteSheet(const fs::path& dir, const fs::path& out) {
    constexpr int slotW = 128;
    constexpr int slotH = 96 + 44;
    constexpr int columns = 10;
    const auto names = SpriteNames(dir);

    struct Placed {
        std::string name;
        int col, row, span, width, height;
    };
    std::vector<Placed> placed;
    int col = 0;
    int row = 0;
    for (const auto& name : names) {
        const SvgSize size = ReadSvgSize(dir / (name + ".svg"));
        const int height = 96;
        const int width = size.width * 96 / size.height;
        const int span = std::min(columns, (width + 32 + slotW - 1) / slotW);
        if (col + span > columns) {
            col = 0;
            ++row;
        }
        placed.push_back({name, col, row, span, width, height});
        col += span;
    }
    Canvas canvas(columns * slotW, (row + 1) * slotH);
    bool ok = true;
    for (const auto& p : placed) {
        const int x = p.col * slotW;
        const int y = p.row * slotH;
        // A faint slot so clipping at the sprite's edge shows.
        canvas.Fill({x + (p.span * slotW - p.width) / 2, y + 4, p.width, p.height}, {0x35, 0x29, 0x4d, 0xff});
        ok &= canvas.Draw(dir / (p.name + ".svg"), p.width, p.height, x + p.span * slotW / 2, y + 4 + p.height / 2);
        DrawName(canvas.renderer, x + 8, y + 104, p.name);
    }
    return canvas.Save(out) && ok;
}

// The pieces that share the board, at phone sizes.
bool WriteSmall(const fs::path& dir, const fs::path& out) {
    std::vector<std::string> names;
    for (const char* colour : {"Blue", "Green", "Orange", "Purple", "Red", "Yellow"}) {
        const std::string c = colour;
        for (const std::string& n : {"Link_" + c, "Link_" + c + "_Double", "Striped_" + c + "_H", "Striped_" + c + "_V",
                                     "Wrapped_" + c, "Burst_" + c})
            names.push_back(n);
    }
    for (const char* n : {"ColorBomb", "Padlock", "Marshmallow", "Unbreakable", "Cherry", "Watermelon"})
        names.push_back(n);
    constexpr int perRow = 6;
    const int rows = static_cast<int>((names.size() + perRow - 1) / perRow);
    const int blockW = perRow * 56 + 24 + perRow * 40;
    Canvas canvas(blockW + 16, rows * 56 + 16);
    bool ok = true;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const int c = static_cast<int>(i % perRow);
        const int r = static_cast<int>(i / perRow);
        const fs::path svg = dir / (names[i] + ".svg");
        ok &= canvas.Draw(svg, 48, 48, 8 + c * 56 + 28, 8 + r * 56 + 28);
        ok &= canvas.Draw(svg, 32, 32, 8 + perRow * 56 + 24 + c * 40 + 20, 8 + r * 56 + 28);
    }
    const fs::path zoomed = out.parent_path() / (out.stem().string() + "_zoom" + out.extension().string());
    return canvas.Save(out) && canvas.Save(zoomed, 2) && ok;
}

// A 6x6 board in the text form of the board dump: colour letter and | - + for links,
// PL padlock, MM marshmallow, UB unbreakable, CH cherry, WM watermelon, h v w ** specials.
bool WriteBoard(const fs::path& dir, const fs::path& out) {
    const std::array<const char*, 6> pieces{
        "B| R- R- R- G| Y|", "B| PL O| P+ G| Y-", "B+ B- B- O| G| CH",
        "Y- G+ PL O| P- P-", "Ov R| Bw MM Gh UB", "** R| Y- Y- Y+ WM",
    };
    const std::array<const char*, 6> layers{
        ".. .. HO HO .. ..", ".. .. HO IC .. ..", "S1 S1 .. IC .. ..",
        "S2 .. .. .. IC ..", ".. .. HO .. .. ..", ".. .. .. .. S1 S1",
    };
    constexpr int cell = 96;
    constexpr int cols = 6;
    constexpr int rows = 6;
    constexpr int margin = 48;
    const std::map<char, std::string> colours{{'B', "Blue"},   {'G', "Green"}, {'O', "Orange"},
                                              {'P', "Purple"}, {'R', "Red"},   {'Y', "Yellow"}};
    auto token = [](const char* line, int x) { return std::string(line + x * 3, 2); };
    auto centre = [&](int x, int y) { return SDL_Point{margin + x * cell + cell / 2, margin + y * cell + cell / 2}; };
    auto sprite = [&](const std::string& name) { return dir / (name + ".svg"); };

    Canvas canvas(cols * cell + 2 * margin, rows * cell + 2 * margin + cell);
    bool ok = true;
    // Background cells, then the layers under the pieces (draw order -1).
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
            const SDL_Point p = centre(x, y);
            ok &= canvas.Draw(sprite((x + y) % 2 == 0 ? "Cell_Dark" : "Cell_Light"), cell, cell, p.x, p.y);
            const std::string layer = token(layers[y], x);
            const char* under = layer == "HO" ? "Honey" : layer == "S1" ? "Syrup1" : layer == "S2" ? "Syrup2" : nullptr;
            if (under != nullptr) ok &= canvas.Draw(sprite(under), cell, cell, p.x, p.y);
        }
    for (int x = 0; x < cols; ++x) {
        const SDL_Point p = centre(x, rows - 1);
        ok &= canvas.Draw(sprite("Arrow_Down"), cell, cell, p.x, p.y + cell);
    }
    // Pieces. A horizontal link is the vertical sprite turned a quarter turn
    // counter-clockwise on screen (SDL angles run clockwise).
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
            const std::string t = token(pieces[y], x);
            const SDL_Point p = centre(x, y);
            std::string name;
            double angle = 0.0;
            if (colours.count(t[0]) != 0 && (t[1] == '|' || t[1] == '-' || t[1] == '+')) {
                name = "Link_" + colours.at(t[0]) + (t[1] == '+' ? "_Double" : "");
                angle = t[1] == '-' ? -90.0 : 0.0;
            } else if (colours.count(t[0]) != 0 && (t[1] == 'h' || t[1] == 'v')) {
                name = "Striped_" + colours.at(t[0]) + (t[1] == 'h' ? "_H" : "_V");
            } else if (colours.count(t[0]) != 0 && t[1] == 'w') {
                name = "Wrapped_" + colours.at(t[0]);
            } else {
                const std::map<std::string, std::string> others{{"**", "ColorBomb"},   {"PL", "Padlock"},
                                                                {"MM", "Marshmallow"}, {"UB", "Unbreakable"},
                                                                {"CH", "Cherry"},      {"WM", "Watermelon"}};
                if (auto found = others.find(t); found != others.end()) name = found->second;
            }
            if (!name.empty()) ok &= canvas.Draw(sprite(name), cell, cell, p.x, p.y, angle);
        }
    // Connectors between plain links of one colour that both lie along the line.
    // They sit on the shared cell edge, above the links.
    auto plain = [&](const std::string& t) {
        return colours.count(t[0]) != 0 && (t[1] == '|' || t[1] == '-' || t[1] == '+');
    };
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
            const std::string t = token(pieces[y], x);
            if (!plain(t)) continue;
            const SDL_Point p = centre(x, y);
            const std::string colour = colours.at(t[0]);
            if (x + 1 < cols) {
                const std::string r = token(pieces[y], x + 1);
                if (plain(r) && r[0] == t[0] && t[1] != '|' && r[1] != '|')
                    ok &= canvas.Draw(sprite("Connector_" + colour + "_Right"), cell, cell, p.x + cell / 2, p.y);
            }
            if (y + 1 < rows) {
                const std::string d = token(pieces[y + 1], x);
                if (plain(d) && d[0] == t[0] && t[1] != '-' && d[1] != '-')
                    ok &= canvas.Draw(sprite("Connector_" + colour + "_Down"), cell, cell, p.x, p.y + cell / 2);
            }
        }
    // Ice lies over the pieces (draw order 1).
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x)
            if (token(layers[y], x) == "IC") {
                const SDL_Point p = centre(x, y);
                ok &= canvas.Draw(sprite("Ice"), cell, cell, p.x, p.y);
            }
    return canvas.Save(out) && ok;
}

bool WriteBig(const fs::path& dir, const fs::path& out, const std::vector<std::string>& names) {
    constexpr int size = 256;
    const int perRow = std::min<int>(4, static_cast<int>(names.size()));
    const int rows = static_cast<int>((names.size() + perRow - 1) / perRow);
    Canvas canvas(perRow * (size + 16) + 16, rows * (size + 16) + 16);
    bool ok = true;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const int c = static_cast<int>(i % perRow);
        const int r = static_cast<int>(i / perRow);
        const fs::path svg = dir / (names[i] + ".svg");
        const SvgSize natural = ReadSvgSize(svg);
        const int w = natural.width >= natural.height ? size : size * natural.width / natural.height;
        const int h = natural.width >= natural.height ? size * natural.height / natural.width : size;
        ok &= canvas.Draw(svg, w, h, 16 + c * (size + 16) + size / 2, 16 + r * (size + 16) + size / 2);
    }
    return canvas.Save(out) && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: svgpreview SPRITE_DIR OUT_DIR [NAME ...]\n");
        return 2;
    }
    const fs::path dir = argv[1];
    const fs::path out = argv[2];
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "svgpreview: %s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    fs::create_directories(out);
    ReportEdges(dir);
    bool ok = WriteSheet(dir, out / "sheet.png");
    ok &= WriteSmall(dir, out / "small.png");
    ok &= WriteBoard(dir, out / "board.png");
    if (argc > 3) ok &= WriteBig(dir, out / "big.png", std::vector<std::string>(argv + 3, argv + argc));
    IMG_Quit();
    SDL_Quit();
    return ok ? 0 : 1;
}
