// The charts of `quillfen simulate`: --plot draws the win rate by level with its interval
// and the share of games reaching one, two and three stars, with the episodes, the hard
// levels and the curve's targets; --heatmap draws what happened in each cell. An SVG is
// written element by element, so that its text stays text; a PNG is drawn with cairo.
#include <cairo.h>
#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Simulate.h"
#include "game/tools/BotSimulation.h"

namespace Quillfen::App {

namespace {

// Components run from 0 to 1, as cairo takes them; the SVG canvas converts them to bytes.
struct Colour {
    double r, g, b;
};
constexpr Colour kWin{0.13, 0.36, 0.70}, kBand{0.55, 0.70, 0.92}, kInk{0.15, 0.15, 0.18}, kGrid{0.86, 0.87, 0.90};
// Indexed by stars minus one, from pale for one star to dark for three, so the nested bars stay
// distinct.
constexpr Colour kStar[3] = {{0.99, 0.87, 0.60}, {0.97, 0.70, 0.30}, {0.86, 0.45, 0.10}};
constexpr Colour kHard{0.80, 0.16, 0.20}, kTarget{0.20, 0.55, 0.25}, kEpisode{0.45, 0.45, 0.50};
constexpr int kEpisodeLength = 15;  // levels an episode (the map's road)
constexpr int kHardEvery = 5;       // every fifth level is a hard one

// A position in picture units, with y growing downwards in both output formats.
struct Point {
    double x, y;
};

// What the charts draw with: a PNG through cairo, or SVG elements.
class Canvas {
public:
    virtual ~Canvas() = default;
    // The colour and alpha stay in force for the shapes that follow until the next call. Leaving
    // out alpha makes drawing opaque again, so a translucent fill does not leak into the next
    // colour.
    void Set(Colour c, double alpha = 1.0) {
        colour_ = c;
        alpha_ = alpha;
    }
    virtual void Line(Point a, Point b, double width, bool dashed = false) = 0;
    virtual void Polyline(const std::vector<Point>& points, double width) = 0;
    virtual void Polygon(const std::vector<Point>& points) = 0;     // filled
    virtual void Rect(double x, double y, double w, double h) = 0;  // filled
    virtual void Circle(double x, double y, double r) = 0;          // filled
    // alignX 0 left, 0.5 centre, 1 right; alignY moves the baseline down by that share of the size.
    virtual void Text(const std::string& s, double x, double y, double size, double alignX, double alignY,
                      bool bold = false, bool upright = false) = 0;

protected:
    Colour colour_{0, 0, 0};
    double alpha_ = 1;
};

// Borrows the cairo context and does not free it: WritePicture creates it, destroys it, and must
// keep it alive while this canvas draws.
class CairoCanvas final : public Canvas {
public:
    explicit CairoCanvas(cairo_t* cr) : cr_(cr) {}
    void Line(Point a, Point b, double width, bool dashed) override {
        Source();
        cairo_set_line_width(cr_, width);
        const double dash[] = {5, 4};
        // A dash count of 0 means a solid line; otherwise 5 units are drawn and 4 skipped.
        cairo_set_dash(cr_, dash, dashed ? 2 : 0, 0);
        cairo_move_to(cr_, a.x, a.y);
        cairo_line_to(cr_, b.x, b.y);
        cairo_stroke(cr_);
        // The dash setting belongs to the context, so it is cleared here; otherwise a later
        // Polyline, which does not set it, would come out dashed.
        cairo_set_dash(cr_, dash, 0, 0);
    }
    void Polyline(const std::vector<Point>& points, double width) override {
        // The first point is read without a further check below, so an empty list has to stop
        // here.
        if (points.empty()) return;
        Source();
        cairo_set_line_width(cr_, width);
        cairo_move_to(cr_, points[0].x, points[0].y);
        for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr_, points[i].x, points[i].y);
        cairo_stroke(cr_);
    }
    void Polygon(const std::vector<Point>& points) override {
        if (points.empty()) return;
        Source();
        cairo_move_to(cr_, points[0].x, points[0].y);
        for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr_, points[i].x, points[i].y);
        cairo_close_path(cr_);
        cairo_fill(cr_);
    }
    void Rect(double x, double y, double w, double h) override {
        Source();
        cairo_rectangle(cr_, x, y, w, h);
        cairo_fill(cr_);
    }
    void Circle(double x, double y, double r) override {
        Source();
        // The previous fill or stroke cleared the path, so no line leads into the arc. The end
        // angle is a full turn in radians, rounded up slightly so the circle closes.
        cairo_arc(cr_, x, y, r, 0, 6.2832);
        cairo_fill(cr_);
    }
    void Text(const std::string& s, double x, double y, double size, double alignX, double alignY, bool bold,
              bool upright) override {
        Source();
        cairo_save(cr_);
        // The move and rotation below apply to this text only; the restore at the end brings back
        // the coordinates for the next shape.
        cairo_translate(cr_, x, y);
        // A quarter turn anticlockwise, so the text reads from bottom to top.
        if (upright) cairo_rotate(cr_, -1.5708);
        cairo_select_font_face(cr_, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                               bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr_, size);
        cairo_text_extents_t e;
        cairo_text_extents(cr_, s.c_str(), &e);
        // Offsets are taken from the measured text, relative to the point moved to above. A text
        // 40 wide with alignX 1 starts 40 to the left and ends at x; alignY 0.5 lowers the
        // baseline by half the text's height, which centres capitals and digits on y.
        cairo_move_to(cr_, -e.x_advance * alignX, e.height * alignY);
        cairo_show_text(cr_, s.c_str());
        cairo_restore(cr_);
    }

private:
    void Source() { cairo_set_source_rgba(cr_, colour_.r, colour_.g, colour_.b, alpha_); }
    cairo_t* cr_;
};

// Level names can be file paths with characters that XML reserves, and one bare ampersand would
// make the whole SVG unreadable.
std::string Escaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

class SvgCanvas final : public Canvas {
public:
    SvgCanvas(double width, double height) {
        // The view box has the same size as the picture, so one drawing unit is one pixel, as on
        // the PNG canvas. The white rectangle comes first and lies under everything drawn later.
        svg_ = fmt::format(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0:g}\" "
            "height=\"{1:g}\" viewBox=\"0 0 {0:g} {1:g}\" font-family=\"DejaVu Sans, sans-serif\">\n"
            "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n",
            width, height);
    }
    // Returns a closed copy and leaves the collected elements as they are.
    std::string Finish() { return svg_ + "</svg>\n"; }

    void Line(Point a, Point b, double width, bool dashed) override {
        svg_ += fmt::format(
            "<line x1=\"{:.2f}\" y1=\"{:.2f}\" x2=\"{:.2f}\" y2=\"{:.2f}\" stroke=\"{}\"{} "
            "stroke-width=\"{:g}\"{}/>\n",
            a.x, a.y, b.x, b.y, Hex(), Opacity("opacity"), width, dashed ? " stroke-dasharray=\"5 4\"" : "");
    }
    void Polyline(const std::vector<Point>& points, double width) override {
        svg_ += fmt::format(
            "<polyline points=\"{}\" fill=\"none\" stroke=\"{}\"{} stroke-width=\"{:g}\" "
            "stroke-linejoin=\"round\"/>\n",
            Points(points), Hex(), Opacity("opacity"), width);
    }
    void Polygon(const std::vector<Point>& points) override {
        svg_ += fmt::format("<polygon points=\"{}\" fill=\"{}\" stroke=\"none\"{}/>\n", Points(points), Hex(),
                            Opacity("opacity"));
    }
    void Rect(double x, double y, double w, double h) override {
        svg_ += fmt::format(
            "<rect x=\"{:.2f}\" y=\"{:.2f}\" width=\"{:.2f}\" height=\"{:.2f}\" fill=\"{}\" stroke=\"none\"{}/>\n", x,
            y, w, h, Hex(), Opacity("opacity"));
    }
    void Circle(double x, double y, double r) override {
        svg_ += fmt::format("<circle cx=\"{:.2f}\" cy=\"{:.2f}\" r=\"{:g}\" fill=\"{}\" stroke=\"none\"{}/>\n", x, y, r,
                            Hex(), Opacity("opacity"));
    }
    void Text(const std::string& s, double x, double y, double size, double alignX, double alignY, bool bold,
              bool upright) override {
        // SVG offers three anchors and no free share, so alignX is rounded to the nearest of
        // start, middle and end.
        const char* anchor = alignX < 0.25 ? "start" : alignX > 0.75 ? "end" : "middle";
        // The height of capitals is about 0.72 of the size.
        const double drop = 0.72 * size * alignY;
        // Upright text is placed by moving and then rotating, so its drop has to be a y in the
        // rotated frame. Plain text adds the drop to y directly: size 10 with alignY 0.5 lowers
        // the baseline by 3.6.
        const std::string place = upright ? fmt::format(" transform=\"translate({:.2f} {:.2f}) rotate(-90)\"", x, y)
                                          : fmt::format(" x=\"{:.2f}\" y=\"{:.2f}\"", x, y + drop);
        const std::string at = upright ? fmt::format(" y=\"{:.2f}\"", drop) : "";
        svg_ += fmt::format("<text{}{} font-size=\"{:g}\" text-anchor=\"{}\"{} fill=\"{}\">{}</text>\n", place, at,
                            size, anchor, bold ? " font-weight=\"bold\"" : "", Hex(), Escaped(s));
    }

private:
    std::string Hex() const {
        // Clamped first, so that each component gives exactly two hex digits; adding 0.5 rounds to
        // the nearest byte. For example 0.13 becomes 33.65, then 33, written as 21.
        auto c = [](double v) { return static_cast<int>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); };
        return fmt::format("#{:02x}{:02x}{:02x}", c(colour_.r), c(colour_.g), c(colour_.b));
    }
    // Opaque shapes get no attribute at all, which keeps the file short. The result brings its own
    // leading space, so the format strings have none before it.
    std::string Opacity(const char* name) const {
        return alpha_ < 1.0 ? fmt::format(" {}=\"{:.2f}\"", name, alpha_) : std::string();
    }
    static std::string Points(const std::vector<Point>& points) {
        std::string out;
        for (const Point& p : points) out += fmt::format("{}{:.2f},{:.2f}", out.empty() ? "" : " ", p.x, p.y);
        return out;
    }
    std::string svg_;
};

// Tells a level given by number from one given as a file. RunSimulate gives files the number 1
// with their path as the name, so without this test each file would be treated as level 1 in the
// targets and episodes.
bool Numbered(const Game::Tools::LevelStats& s) { return s.name == std::to_string(s.number); }

// Later shapes cover earlier ones, so the order of the blocks is the depth: hard columns, grid,
// episodes, star bars, targets, win-rate band, curve, markers, then axes and legend. Moving a
// block changes what hides what.
void Draw(Canvas& c, const std::vector<Game::Tools::LevelStats>& levels, double width, double height) {
    // The margins hold the share labels on the left, the legend on the right, the titles above and
    // the level labels below.
    const double left = 70, right = 215, top = 70, bottom = 64;
    const double pw = width - left - right, ph = height - top - bottom;
    const size_t n = levels.size();
    // Each level gets an equal column, and the minimum of one avoids a division by zero for an
    // empty list. With 15 levels in a 740 wide picture, 455 remain for the plot and a column is
    // about 30.3 wide.
    const double slot = pw / static_cast<double>(std::max<size_t>(n, 1));
    // X gives the centre of a level's column, so half a slot either way reaches its edges.
    auto X = [&](size_t i) { return left + slot * (static_cast<double>(i) + 0.5); };
    // Turns a share around, since y grows downwards: with the height of 474 the plot is 340 high,
    // so 1.0 lies at 70, 0.9 at 104 and 0 at 410.
    auto Y = [&](double share) { return top + ph * (1.0 - share); };
    auto hard = [&](size_t i) { return Numbered(levels[i]) && levels[i].number % kHardEvery == 0; };

    c.Set(kInk);
    // The subtitle takes its games and seed from the first level, or shows 0 for both when the
    // list is empty.
    const int games = n ? levels.front().games : 0;
    c.Text("Bot win rate and stars by level", left, 24, 18, 0, 0.5, true);
    c.Text(fmt::format("{} seeded games a level from seed {}; band: 95 % interval of the win rate", games,
                       n ? levels.front().seed : 0),
           left, 44, 11.5, 0, 0.5);

    // The hard levels' columns, behind everything.
    for (size_t i = 0; i < n; ++i) {
        if (!hard(i)) continue;
        c.Set(kHard, 0.08);
        c.Rect(X(i) - slot / 2, top, slot, ph);
    }

    // Grid and the share axis.
    for (int p = 0; p <= 100; p += 10) {
        c.Set(kGrid);
        c.Line({left, Y(p / 100.0)}, {left + pw, Y(p / 100.0)}, 1);
        c.Set(kInk);
        c.Text(fmt::format("{} %", p), left - 8, Y(p / 100.0), 11, 1, 0.35);
    }

    // Episodes: a dashed line after each fifteenth level, the episode's name over its levels.
    auto episode = [&](size_t i) { return Numbered(levels[i]) ? (levels[i].number - 1) / kEpisodeLength : -1; };
    // Index of the first level in the current run of equal episodes; the run's name is centred
    // between it and the run's last level.
    size_t episodeStart = 0;
    for (size_t i = 0; i < n; ++i) {
        // A run goes on while the next level has the same episode. For levels 14, 15 and 16 the
        // episodes are 0, 0 and 1, so the first run closes at level 15 and is labelled "Episode
        // 1".
        if (i + 1 < n && episode(i + 1) == episode(i)) continue;
        c.Set(kEpisode);
        // Level files have episode -1: they form runs of their own, which get no name.
        if (episode(i) >= 0)
            c.Text(fmt::format("Episode {}", episode(i) + 1), (X(episodeStart) + X(i)) / 2, top - 10, 11, 0.5, 0);
        // The divider lies on the edge between two columns, and none follows the last level.
        if (i + 1 < n) c.Line({X(i) + slot / 2, top - 4}, {X(i) + slot / 2, top + ph}, 1.2, true);
        episodeStart = i + 1;
    }

    // Stars: the share of games reaching 1, 2 and 3 stars, as nested bars.
    const double bar = std::min(slot * 0.7, 28.0);
    for (size_t i = 0; i < n; ++i) {
        for (int k = 1; k <= 3; ++k) {
            const double share = levels[i].StarShare(k);
            // Each further star narrows the bar by 22 % of the full width: a bar of 28 gives 28,
            // 21.84 and 15.68. The widest is drawn first, so the taller one-star bar stays visible
            // around the others.
            const double w = bar * (1.0 - 0.22 * (k - 1));
            c.Set(kStar[k - 1]);
            // A rectangle starts at its top edge, so the bar hangs from the share's height and its
            // length brings it down to the zero line.
            c.Rect(X(i) - w / 2, Y(share), w, Y(0) - Y(share));
        }
    }

    // The curve's targets: the first three levels at 90 % or more, none below 20 %.
    std::vector<size_t> first;
    for (size_t i = 0; i < n; ++i)
        if (Numbered(levels[i]) && levels[i].number <= 3) first.push_back(i);
    c.Set(kTarget);
    if (!first.empty()) {
        // The target line covers the columns from the first to the last of these levels as they
        // stand in the list, not a fixed three columns.
        c.Line({X(first.front()) - slot / 2, Y(0.9)}, {X(first.back()) + slot / 2, Y(0.9)}, 1.6, true);
        c.Text("90 %", X(first.back()) + slot / 2 + 4, Y(0.9), 10, 0, 0.35);
    }
    if (n > 0) c.Line({left, Y(0.2)}, {left + pw, Y(0.2)}, 1.6, true);

    // The win rate's interval as a band, then the curve and its points (hard levels as diamonds).
    if (n > 0) {
        std::vector<Point> band;
        for (size_t i = 0; i < n; ++i) band.push_back({X(i), Y(levels[i].winHigh)});
        // The outline runs along the upper limits from left to right and comes back along the
        // lower ones, so the polygon does not cross itself. The condition tests before it
        // decrements, which lets the unsigned index reach 0 without wrapping round.
        for (size_t i = n; i-- > 0;) band.push_back({X(i), Y(levels[i].winLow)});
        c.Set(kBand, 0.55);
        c.Polygon(band);
        std::vector<Point> curve;
        for (size_t i = 0; i < n; ++i) curve.push_back({X(i), Y(levels[i].winRate)});
        c.Set(kWin);
        c.Polyline(curve, 2.2);
        for (size_t i = 0; i < n; ++i) {
            const Point p = curve[i];
            if (hard(i)) {
                c.Set(kHard);
                // The four corners lie 5 from the point: top, right, bottom, left.
                c.Polygon({{p.x, p.y - 5}, {p.x + 5, p.y}, {p.x, p.y + 5}, {p.x - 5, p.y}});
            } else {
                c.Set(kWin);
                c.Circle(p.x, p.y, 3.2);
            }
        }
    }

    // Axes and the level labels (every one, or every fifth when crowded).
    c.Set(kInk);
    c.Line({left, top}, {left, top + ph}, 1.2);
    c.Line({left, top + ph}, {left + pw, top + ph}, 1.2);
    const size_t every = slot < 18 ? 5 : 1;
    for (size_t i = 0; i < n; ++i) {
        // Set inside the loop, because a hard level's red would otherwise carry over to the next
        // tick and label.
        c.Set(hard(i) ? kHard : kInk);
        c.Line({X(i), top + ph}, {X(i), top + ph + 4}, 1.2);
        if ((i + 1) % every == 0 || i == 0 || every == 1)
            c.Text(levels[i].name, X(i), top + ph + 16, 11, 0.5, 0.35, hard(i));
    }
    c.Set(kInk);
    c.Text("Level", left + pw / 2, height - 18, 13, 0.5, 0.35, true);
    c.Text("Share of games", 20, top + ph / 2, 13, 0.5, 0.35, true, true);

    // Legend.
    const double lx = left + pw + 18;
    // Each legend row is centred on ly, and rows are 22 apart. The swatches repeat the colours,
    // widths and alpha used in the plot as plain values, and the captions spell out the 15, the
    // 5th and the targets, so a change above has to be made here as well.
    double ly = top + 8;
    c.Set(kWin);
    c.Line({lx, ly}, {lx + 22, ly}, 2.2);
    c.Set(kInk);
    c.Text("win rate", lx + 30, ly, 12, 0, 0.35);
    ly += 22;
    c.Set(kBand, 0.55);
    c.Rect(lx, ly - 6, 22, 12);
    c.Set(kInk);
    c.Text("95 % interval", lx + 30, ly, 12, 0, 0.35);
    const char* names[3] = {"1 star or more", "2 stars or more", "3 stars"};
    for (int k = 0; k < 3; ++k) {
        ly += 22;
        c.Set(kStar[k]);
        c.Rect(lx, ly - 6, 22, 12);
        c.Set(kInk);
        c.Text(names[k], lx + 30, ly, 12, 0, 0.35);
    }
    ly += 22;
    c.Set(kHard);
    c.Polygon({{lx + 11, ly - 5}, {lx + 16, ly}, {lx + 11, ly + 5}, {lx + 6, ly}});
    c.Set(kInk);
    c.Text("hard level (every 5th)", lx + 30, ly, 12, 0, 0.35);
    ly += 22;
    c.Set(kEpisode);
    c.Line({lx + 11, ly - 7}, {lx + 11, ly + 7}, 1.2, true);
    c.Set(kInk);
    c.Text("episode (15 levels)", lx + 30, ly, 12, 0, 0.35);
    ly += 22;
    c.Set(kTarget);
    c.Line({lx, ly}, {lx + 22, ly}, 1.6, true);
    c.Set(kInk);
    c.Text("targets: first 3", lx + 30, ly, 12, 0, 0.35);
    c.Text("at 90 %, none below 20 %", lx + 30, ly + 15, 12, 0, 0.35);
}

// Writes a PNG drawn by `draw` on a canvas of the size, or an SVG of the same.
template <class DrawFn>
std::string WritePicture(const std::string& file, double width, double height, DrawFn draw) {
    // Only the exact extension .svg selects SVG and anything else becomes a PNG; RunSimulate has
    // already refused other extensions for its charts.
    if (std::filesystem::path(file).extension() == ".svg") {
        SvgCanvas svg(width, height);
        // Drawing goes through the base type because default arguments follow the static type:
        // those for dashed, bold and upright are declared in Canvas and not in the overrides.
        draw(static_cast<Canvas&>(svg));
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << svg.Finish();
        // Pushes the buffered text out, so that a full disk shows in the stream's state before it
        // is tested.
        out.flush();
        if (!out) return "cannot write " + file;
        return {};
    }
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height));
    // Cairo reports a failed creation, for instance an invalid size, through the surface's status
    // and not with a null pointer; such a surface is still passed to destroy.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        const std::string why = cairo_status_to_string(cairo_surface_status(surface));
        cairo_surface_destroy(surface);
        return "cannot write " + file + ": " + why;
    }
    cairo_t* cr = cairo_create(surface);
    // A new ARGB surface is fully transparent, so it is painted white to match the background of
    // the SVG.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    CairoCanvas canvas(cr);
    draw(static_cast<Canvas&>(canvas));
    // A cairo context keeps its first error and ignores later drawing, so one check after the
    // whole picture is enough. It has to be read before the context is destroyed.
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    // The file is written only if the drawing succeeded, and the status then tells of the writing
    // as well.
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_write_to_png(surface, file.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) return "cannot write " + file + ": " + cairo_status_to_string(status);
    return {};
}

// The heat map's layout: a title, three boards side by side, their captions.
constexpr int kHeatMargin = 16, kHeatTitle = 28, kHeatCaption = 22;

// Three boards with a margin before, between and after them: for a board 9 cells wide this is 16 +
// 3 * (288 + 16) = 928.
int HeatRowWidth(const Game::Tools::LevelStats& s) { return kHeatMargin + 3 * (s.width * kHeatCell + kHeatMargin); }
// DrawHeat moves down by this same value after each level, so the rows fill exactly the height
// that HeatmapSize adds up. A board 9 cells high gives 28 + 288 + 22 + 16 = 354.
int HeatRowHeight(const Game::Tools::LevelStats& s) {
    return kHeatTitle + s.height * kHeatCell + kHeatCaption + kHeatMargin;
}

void DrawHeat(Canvas& c, const std::vector<Game::Tools::LevelStats>& levels) {
    double y = 0;
    for (const auto& s : levels) {
        const int w = s.width, h = s.height;
        const size_t cells = static_cast<size_t>(w * h);
        c.Set(kInk);
        const int lost = s.games - s.wins;
        c.Text(fmt::format("Level {}: {} games, {} lost", s.name, s.games, lost), kHeatMargin, y + 18, 14, 0, 0, true);
        // Starts at 1, so a level where nothing was cleared does not divide by zero below.
        uint64_t most = 1;
        // The per-cell lists may be shorter than the board, so here and below each index is
        // checked; a missing entry counts as 0, and as no hole.
        for (size_t i = 0; i < cells && i < s.clearedCells.size(); ++i) most = std::max(most, s.clearedCells[i]);
        const double top = y + kHeatTitle;
        const char* captions[3] = {"where pieces explode", "never cleared (red)", "layers left in lost games"};
        for (int map = 0; map < 3; ++map) {
            const double x0 = kHeatMargin + map * (w * kHeatCell + kHeatMargin);
            for (size_t i = 0; i < cells; ++i) {
                // Cells are stored row by row: on a board 9 wide, index 10 is the second column of
                // the second row.
                const double x = x0 + static_cast<double>(static_cast<int>(i) % w) * kHeatCell;
                const double cy = top + static_cast<double>(static_cast<int>(i) / w) * kHeatCell;
                const bool hole = i < s.holes.size() && s.holes[i];
                const uint64_t cleared = i < s.clearedCells.size() ? s.clearedCells[i] : 0;
                if (hole) {
                    c.Set({0.97, 0.97, 0.98});
                } else if (map == 0) {
                    // Relative to the busiest cell of this level, so equal shades on two levels
                    // need not mean equal counts.
                    const double t = static_cast<double>(cleared) / static_cast<double>(most);
                    // Fades from white at 0 to the win-rate blue (0.13, 0.36, 0.70) at 1.
                    c.Set({1.0 - 0.87 * t, 1.0 - 0.64 * t, 1.0 - 0.30 * t});
                } else if (map == 1) {
                    // One clear in the whole simulation is enough to turn a cell grey.
                    c.Set(cleared == 0 ? Colour{0.85, 0.18, 0.20} : Colour{0.90, 0.91, 0.93});
                } else {
                    const int left = i < s.layerLeftInLosses.size() ? s.layerLeftInLosses[i] : 0;
                    // The share is taken of the lost games, not of all games; with no losses every
                    // cell keeps the palest shade.
                    const double t = lost > 0 ? static_cast<double>(left) / lost : 0.0;
                    c.Set({0.95 - 0.05 * t, 0.95 - 0.40 * t, 0.96 - 0.81 * t});
                }
                // Inset by one pixel on each side, so the 32 pixel cells appear as 30 pixel
                // squares with a gap of 2 between them.
                c.Rect(x + 1, cy + 1, kHeatCell - 2, kHeatCell - 2);
                if (map == 2 && !hole && lost > 0 && i < s.layerLeftInLosses.size() && s.layerLeftInLosses[i] > 0) {
                    c.Set(kInk);
                    // Whole percent, rounded by adding half the divisor: 2 of 3 lost games give
                    // (200 + 1) / 3 = 67. The condition above keeps the divisor from being 0.
                    c.Text(fmt::format("{}", (100 * s.layerLeftInLosses[i] + lost / 2) / lost), x + kHeatCell / 2.0,
                           cy + kHeatCell / 2.0, 10, 0.5, 0.5);
                }
            }
            c.Set(kInk);
            c.Text(captions[map], x0, top + h * kHeatCell + 15, 11, 0, 0);
        }
        y += HeatRowHeight(s);
    }
}

}  // namespace

std::string PlotLevels(const std::vector<Game::Tools::LevelStats>& levels, const std::string& file) {
    // Up to 23 levels the minimum of 740 holds; from 24 on (748) each level adds 22. The same size
    // goes to the canvas and to Draw, which derives its layout from it.
    const double width = std::max(740.0, 220.0 + 22.0 * static_cast<double>(levels.size())), height = 474;
    return WritePicture(file, width, height, [&](Canvas& c) { Draw(c, levels, width, height); });
}

void HeatmapSize(const std::vector<Game::Tools::LevelStats>& levels, int& width, int& height) {
    // Starts at 1, and the height is raised to 1 at the end, so an empty list still gives a size
    // cairo can create. The width is that of the widest level, while the heights add up.
    width = 1;
    height = 0;
    for (const auto& s : levels) {
        width = std::max(width, HeatRowWidth(s));
        height += HeatRowHeight(s);
    }
    height = std::max(height, 1);
}

std::string DrawHeatmap(const std::vector<Game::Tools::LevelStats>& levels, const std::string& file) {
    int width = 0, height = 0;
    HeatmapSize(levels, width, height);
    return WritePicture(file, width, height, [&](Canvas& c) { DrawHeat(c, levels); });
}

}  // namespace Quillfen::App
