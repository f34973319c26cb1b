// The chart of `quillfen simulate --plot`: win rate by level with its interval,
// and the share of games reaching one, two and three stars.
#include <cairo-svg.h>
#include <cairo.h>
#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Simulate.h"
#include "game/tools/BotSimulation.h"

namespace Quillfen::App {

namespace {

// Each part runs from 0 to 1, as cairo takes it.
struct Colour {
    double r, g, b;
};
constexpr Colour kWin{0.13, 0.36, 0.70}, kBand{0.55, 0.70, 0.92}, kInk{0.15, 0.15, 0.18}, kGrid{0.86, 0.87, 0.90};
// Indexed by stars minus one, from light to dark, so the narrower bars stand out against the wider
// ones behind them.
constexpr Colour kStar[3] = {{0.99, 0.87, 0.60}, {0.97, 0.70, 0.30}, {0.86, 0.45, 0.10}};

void Set(cairo_t* cr, Colour c, double alpha = 1.0) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// alignX is the share of the text's width left of x: 0 starts at x, 0.5 centres on it, 1 ends
// there. Cairo places the baseline at y, so alignY moves the text down by that share of its
// height; 0.5 roughly centres it.
void Text(cairo_t* cr, const std::string& s, double x, double y, double size, double alignX, double alignY,
          bool bold = false) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_move_to(cr, x - e.x_advance * alignX, y + e.height * alignY);
    cairo_show_text(cr, s.c_str());
}

void Draw(cairo_t* cr, const std::vector<Game::Tools::LevelStats>& levels, double width, double height) {
    Set(cr, {1, 1, 1});
    cairo_paint(cr);
    // The right margin is the widest because the legend stands there. At the smallest size, 720 by
    // 460, the plot itself is 480 by 340.
    const double left = 70, right = 170, top = 56, bottom = 64;
    const double pw = width - left - right, ph = height - top - bottom;
    const size_t n = levels.size();
    // With no levels the divisor is 1, so the empty chart still gets its grid and axes.
    const double slot = pw / static_cast<double>(std::max<size_t>(n, 1));
    // The middle of a level's slot: ten levels on a plot 480 wide have slots of 48, and the first
    // is centred at 70 + 24 = 94.
    auto X = [&](size_t i) { return left + slot * (static_cast<double>(i) + 0.5); };
    // Cairo's y grows downwards, so the share is turned over: with a height of 340, share 1 is at
    // 56, 0.25 at 311 and 0 at 396.
    auto Y = [&](double share) { return top + ph * (1.0 - share); };

    Set(cr, kInk);
    // The subtitle takes games and seed from the first level, which holds for the whole chart only
    // if all levels were played with the same options, as RunSimulate does.
    const int games = n ? levels.front().games : 0;
    Text(cr, "Bot win rate and stars by level", left, 24, 18, 0, 0.5, true);
    Text(cr, fmt::format("{} seeded games a level from seed {}; band: 95 % interval of the win rate", games,
                         n ? levels.front().seed : 0),
         left, 44, 11.5, 0, 0.5);

    // Grid and the share axis.
    cairo_set_line_width(cr, 1);
    // Counts in whole percent, so the last line falls exactly on 100.
    for (int p = 0; p <= 100; p += 10) {
        Set(cr, kGrid);
        cairo_move_to(cr, left, Y(p / 100.0));
        cairo_line_to(cr, left + pw, Y(p / 100.0));
        cairo_stroke(cr);
        Set(cr, kInk);
        Text(cr, fmt::format("{} %", p), left - 8, Y(p / 100.0), 11, 1, 0.35);
    }

    // Stars: the share of games reaching 1, 2 and 3 stars, as nested bars.
    const double bar = std::min(slot * 0.7, 28.0);
    for (size_t i = 0; i < n; ++i) {
        // The order matters: the bar for one star is drawn first and widest, and the next ones
        // cover its middle. A full bar of 28 is followed by widths of 21.84 and 15.68.
        for (int k = 1; k <= 3; ++k) {
            const double share = levels[i].StarShare(k);
            const double w = bar * (1.0 - 0.22 * (k - 1));
            Set(cr, kStar[k - 1]);
            cairo_rectangle(cr, X(i) - w / 2, Y(share), w, Y(0) - Y(share));
            cairo_fill(cr);
        }
    }

    // The win rate's interval as a band, then the curve and its points.
    if (n > 0) {
        // Partly transparent, so the bars and the grid stay visible under the band.
        Set(cr, kBand, 0.55);
        cairo_move_to(cr, X(0), Y(levels[0].winHigh));
        // The outline runs along the upper ends from left to right and back along the lower ends.
        // With a single level it has no width and fills nothing.
        for (size_t i = 1; i < n; ++i) cairo_line_to(cr, X(i), Y(levels[i].winHigh));
        // The index is unsigned, so it is tested before it is lowered; a test for i >= 0 would
        // never end.
        for (size_t i = n; i-- > 0;) cairo_line_to(cr, X(i), Y(levels[i].winLow));
        cairo_close_path(cr);
        cairo_fill(cr);
        Set(cr, kWin);
        cairo_set_line_width(cr, 2.2);
        for (size_t i = 0; i < n; ++i) {
            if (i == 0) {
                cairo_move_to(cr, X(i), Y(levels[i].winRate));
            } else {
                cairo_line_to(cr, X(i), Y(levels[i].winRate));
            }
        }
        cairo_stroke(cr);
        // The points are drawn apart from the curve, so a single level, whose curve has no
        // segment, still shows its rate.
        for (size_t i = 0; i < n; ++i) {
            // A full circle in radians. The fill clears the path, so no line joins one point to
            // the next.
            cairo_arc(cr, X(i), Y(levels[i].winRate), 3.2, 0, 6.2832);
            cairo_fill(cr);
        }
    }

    // Axes and the level labels (every one, or every fifth when crowded).
    Set(cr, kInk);
    cairo_set_line_width(cr, 1.2);
    cairo_move_to(cr, left, top);
    cairo_line_to(cr, left, top + ph);
    cairo_line_to(cr, left + pw, top + ph);
    cairo_stroke(cr);
    const size_t every = slot < 18 ? 5 : 1;
    for (size_t i = 0; i < n; ++i) {
        cairo_move_to(cr, X(i), top + ph);
        cairo_line_to(cr, X(i), top + ph + 4);
        cairo_stroke(cr);
        if ((i + 1) % every == 0 || i == 0 || every == 1) Text(cr, levels[i].name, X(i), top + ph + 16, 11, 0.5, 0.35);
    }
    Text(cr, "Level", left + pw / 2, height - 18, 13, 0.5, 0.35, true);
    // The rotation is kept between save and restore; otherwise the legend below would be turned as
    // well.
    cairo_save(cr);
    cairo_translate(cr, 20, top + ph / 2);
    // A quarter turn anticlockwise, so the title reads upwards, centred on the origin just moved
    // beside the axis.
    cairo_rotate(cr, -1.5708);
    Text(cr, "Share of games", 0, 0, 13, 0.5, 0.35, true);
    cairo_restore(cr);

    // Legend.
    const double lx = left + pw + 18;
    // The middle line of the current legend entry. Each entry moves it down by 22, and the
    // swatches reach 6 above and below it.
    double ly = top + 8;
    Set(cr, kWin);
    cairo_set_line_width(cr, 2.2);
    cairo_move_to(cr, lx, ly);
    cairo_line_to(cr, lx + 22, ly);
    cairo_stroke(cr);
    Set(cr, kInk);
    Text(cr, "win rate", lx + 30, ly, 12, 0, 0.35);
    ly += 22;
    Set(cr, kBand, 0.55);
    cairo_rectangle(cr, lx, ly - 6, 22, 12);
    cairo_fill(cr);
    Set(cr, kInk);
    Text(cr, "95 % interval", lx + 30, ly, 12, 0, 0.35);
    const char* names[3] = {"1 star or more", "2 stars or more", "3 stars"};
    for (int k = 0; k < 3; ++k) {
        ly += 22;
        Set(cr, kStar[k]);
        cairo_rectangle(cr, lx, ly - 6, 22, 12);
        cairo_fill(cr);
        Set(cr, kInk);
        Text(cr, names[k], lx + 30, ly, 12, 0, 0.35);
    }
}

}  // namespace

// The surface type follows the extension: an SVG surface writes the file itself, while a PNG is
// drawn in memory and saved afterwards. Anything but exactly ".svg" is treated as PNG, so the
// caller has to check the extension first.
std::string PlotLevels(const std::vector<Game::Tools::LevelStats>& levels, const std::string& file) {
    // Grows by 22 for each level once that exceeds 720: 23 levels still get 720, 24 get 728 and 50
    // get 1300.
    const double width = std::max(720.0, 200.0 + 22.0 * static_cast<double>(levels.size())), height = 460;
    const bool svg = std::filesystem::path(file).extension() == ".svg";
    cairo_surface_t* surface = svg ? cairo_svg_surface_create(file.c_str(), width, height)
                                   : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width),
                                                                static_cast<int>(height));
    // Cairo returns a surface in an error state, not null, so the status has to be asked for and
    // the surface destroyed even then.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        const std::string why = cairo_status_to_string(cairo_surface_status(surface));
        cairo_surface_destroy(surface);
        return "cannot write " + file + ": " + why;
    }
    cairo_t* cr = cairo_create(surface);
    Draw(cr, levels, width, height);
    // A cairo context keeps its first error and ignores later drawing, so this one check covers
    // all of Draw. It has to be read before the context is destroyed.
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status == CAIRO_STATUS_SUCCESS && !svg) status = cairo_surface_write_to_png(surface, file.c_str());
    // Finishing writes out what is left of the SVG, so a write error may show only in the surface
    // status read after it.
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) return "cannot write " + file + ": " + cairo_status_to_string(status);
    return {};
}

}  // namespace Quillfen::App
