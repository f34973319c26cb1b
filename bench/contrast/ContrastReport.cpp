// How far apart the six link colours are for players who see colours differently,
// measured on screenshots of a 9x9 board at 540x960, normal and high contrast:
//   grey     the screenshot in greyscale (CIE L*, 0..100)
//   deutan   the screenshot as a deuteranope sees it (Machado et al. 2009, full
//            severity), as CIELAB; differences are CIE76 delta E
// For each pair of colours, two figures over the cells of upright plain links:
//   tone     the difference of the mean colours of the links' coloured bodies (the
//            strongly coloured pixels: what tells links apart at a glance)
//   pixels   the mean per-pixel difference of two cells laid on each other (tone and
//            symbol shape together)
// and the width in pixels of each colour's white symbol.
//   quillfen_contrast ASSETS_DIR [OUT_DIR]   (writes contrast-normal.png, contrast-high.png)
#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/scene/Context.h"
#include "game/common/board/GameBoard.h"
#include "game/tools/ScenarioRunner.h"

using namespace Quillfen;

namespace {

constexpr std::array<const char*, 6> kColours{"Blue", "Green", "Orange", "Purple", "Red", "Yellow"};
constexpr std::array<char, 6> kLetters{'B', 'G', 'O', 'P', 'R', 'Y'};

struct Lab {
    double L = 0, a = 0, b = 0;
};

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double F(double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; }

Lab ToLab(double r, double g, double b) {  // linear sRGB
    const double x = 0.4124 * r + 0.3576 * g + 0.1805 * b, y = 0.2126 * r + 0.7152 * g + 0.0722 * b,
                 z = 0.0193 * r + 0.1192 * g + 0.9505 * b;
    const double fx = F(x / 0.95047), fy = F(y), fz = F(z / 1.08883);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// One pixel as greyscale L* and as a deuteranope's CIELAB.
struct Seen {
    double grey;
    Lab deutan;
};
Seen See(Uint8 R, Uint8 G, Uint8 B) {
    const double r = Linear(R / 255.0), g = Linear(G / 255.0), b = Linear(B / 255.0);
    const double dr = std::clamp(0.367322 * r + 0.860646 * g - 0.227968 * b, 0.0, 1.0);
    const double dg = std::clamp(0.280085 * r + 0.672501 * g + 0.047413 * b, 0.0, 1.0);
    const double db = std::clamp(-0.011820 * r + 0.042940 * g + 0.968881 * b, 0.0, 1.0);
    return {ToLab(r, g, b).L, ToLab(dr, dg, db)};
}
double DeltaE(const Lab& p, const Lab& q) {
    return std::sqrt((p.L - q.L) * (p.L - q.L) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
}

struct Cell {
    std::vector<Seen> pixels;  // row-major, side x side
    double meanGrey = 0;
    Lab meanDeutan;
    int symbolWidth = 0;
};

// Rows of upright links, each colour in every row, no three alike in a column.
std::string BoardText() {
    std::string text;
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x)
            text += fmt::format("{}{}{}", x ? " " : "", kLetters[static_cast<size_t>((x + 2 * y) % 6)], '|');
        text += "\n";
    }
    return text;
}

bool Shoot(const std::filesystem::path& assets, bool high, const std::filesystem::path& file,
           std::vector<Cell>& cells) {
    std::ostringstream out, err;
    Game::Tools::ScenarioRunner runner(assets, out, err);
    std::vector<std::string> lines{"seed 1", "level 1", "board"};
    std::istringstream rows(BoardText());
    for (std::string row; std::getline(rows, row);) lines.push_back(row);
    lines.push_back(high ? "setting high_contrast 1" : "setting high_contrast 0");
    lines.push_back("wait 0.5");
    lines.push_back("screenshot " + file.string());
    if (runner.Run(lines) != 0) {
        std::cerr << err.str();
        return false;
    }
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return false;
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    const auto& board = *runner.board();
    Engine::Context& ctx = runner.context();
    const Engine::Vec2 a = ctx.mainCamera->WorldToScreenPoint(board.tilePositions[0]);
    const Engine::Vec2 b = ctx.mainCamera->WorldToScreenPoint(board.tilePositions[1]);
    const int side = static_cast<int>(std::abs(b.x - a.x)) - 2;
    cells.assign(6, Cell{});
    std::array<int, 6> counted{};
    // Row 0 stays under the level's own top mask (it was placed for level 1's board).
    for (int y = 1; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            const auto colour = static_cast<size_t>((x + 2 * y) % 6);
            if (counted[colour]++) continue;  // one cell per colour
            const Engine::Vec2 c =
                ctx.mainCamera->WorldToScreenPoint(board.tilePositions[static_cast<size_t>(x + y * 9)]);
            Cell& cell = cells[colour];
            int minX = side, maxX = -1;
            double grey = 0, L = 0, A = 0, B = 0, body = 0;
            for (int py = 0; py < side; ++py)
                for (int px = 0; px < side; ++px) {
                    const int sx = static_cast<int>(c.x) - side / 2 + px, sy = static_cast<int>(c.y) - side / 2 + py;
                    const auto* p = static_cast<const Uint8*>(shot->pixels) + sy * shot->pitch + sx * 3;
                    const Seen seen = See(p[0], p[1], p[2]);
                    cell.pixels.push_back(seen);
                    const Lab true_ = ToLab(Linear(p[0] / 255.0), Linear(p[1] / 255.0), Linear(p[2] / 255.0));
                    if (std::hypot(true_.a, true_.b) > 30) {  // the body, not outline, symbol or cell
                        grey += seen.grey;
                        L += seen.deutan.L;
                        A += seen.deutan.a;
                        B += seen.deutan.b;
                        ++body;
                    }
                    // The symbol: near-white pixels in the middle half of the cell.
                    if (p[0] > 235 && p[1] > 235 && p[2] > 235 && std::abs(px - side / 2) < side / 4 &&
                        std::abs(py - side / 2) < side / 4) {
                        minX = std::min(minX, px);
                        maxX = std::max(maxX, px);
                    }
                }
            const double n = std::max(1.0, body);
            cell.meanGrey = grey / n;
            cell.meanDeutan = {L / n, A / n, B / n};
            cell.symbolWidth = maxX >= minX ? maxX - minX + 1 : 0;
        }
    SDL_FreeSurface(shot);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: quillfen_contrast ASSETS_DIR [OUT_DIR]\n";
        return 2;
    }
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::filesystem::path assets = argv[1], outDir = argc > 2 ? argv[2] : ".";
    std::vector<Cell> normal, high;
    if (!Shoot(assets, false, outDir / "contrast-normal.png", normal) ||
        !Shoot(assets, true, outDir / "contrast-high.png", high))
        return 1;
    std::cout << "symbol width, px (normal -> high contrast):";
    for (size_t i = 0; i < 6; ++i)
        std::cout << fmt::format(" {} {}->{}", kColours[i], normal[i].symbolWidth, high[i].symbolWidth);
    std::cout << "\nbody lightness, grey L* (normal -> high contrast):";
    for (size_t i = 0; i < 6; ++i)
        std::cout << fmt::format(" {} {:.0f}->{:.0f}", kColours[i], normal[i].meanGrey, high[i].meanGrey);
    std::cout << "\n\npair             grey tone     grey pixels   deutan tone   deutan pixels   (normal -> high)\n";
    double minTone[2] = {1e9, 1e9}, minDeutan[2] = {1e9, 1e9}, minPixGrey[2] = {1e9, 1e9}, minPixDeutan[2] = {1e9, 1e9};
    for (size_t i = 0; i < 6; ++i)
        for (size_t j = i + 1; j < 6; ++j) {
            double f[2][4];
            for (int m = 0; m < 2; ++m) {
                const auto& c = m ? high : normal;
                double pg = 0, pd = 0;
                for (size_t k = 0; k < c[i].pixels.size(); ++k) {
                    pg += std::abs(c[i].pixels[k].grey - c[j].pixels[k].grey);
                    pd += DeltaE(c[i].pixels[k].deutan, c[j].pixels[k].deutan);
                }
                const double n = static_cast<double>(c[i].pixels.size());
                f[m][0] = std::abs(c[i].meanGrey - c[j].meanGrey);
                f[m][1] = pg / n;
                f[m][2] = DeltaE(c[i].meanDeutan, c[j].meanDeutan);
                f[m][3] = pd / n;
                minTone[m] = std::min(minTone[m], f[m][0]);
                minPixGrey[m] = std::min(minPixGrey[m], f[m][1]);
                minDeutan[m] = std::min(minDeutan[m], f[m][2]);
                minPixDeutan[m] = std::min(minPixDeutan[m], f[m][3]);
            }
            std::cout << fmt::format("{:<16} {:5.1f}->{:5.1f}  {:5.1f}->{:5.1f}  {:5.1f}->{:5.1f}  {:5.1f}->{:5.1f}\n",
                                     fmt::format("{}/{}", kColours[i], kColours[j]), f[0][0], f[1][0], f[0][1], f[1][1],
                                     f[0][2], f[1][2], f[0][3], f[1][3]);
        }
    std::cout << fmt::format("{:<16} {:5.1f}->{:5.1f}  {:5.1f}->{:5.1f}  {:5.1f}->{:5.1f}  {:5.1f}->{:5.1f}\n",
                             "smallest", minTone[0], minTone[1], minPixGrey[0], minPixGrey[1], minDeutan[0],
                             minDeutan[1], minPixDeutan[0], minPixDeutan[1]);
    return 0;
}
