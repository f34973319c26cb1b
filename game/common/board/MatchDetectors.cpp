// Line and corner detectors. They read only the board's size and GetTile (through a LinkGrid).
#include <algorithm>

#include "game/common/board/GameBoard.h"

namespace Quillfen::Game::Common {

using namespace Engine;

namespace {

constexpr uint32_t kLinked = LinkGrid::kLinked, kAlongRow = LinkGrid::kAlongRow, kAlongColumn = LinkGrid::kAlongColumn;
// All bits above the three flags. Colours are compared in place, without shifting them down.
constexpr uint32_t kColours = ~uint32_t{0} << LinkGrid::kColourShift;

// A link of the colour (a code's colour bits) lying along the row, or the column.
bool HorizontalGood(uint32_t code, uint32_t colour) {
    // One comparison tests link, direction and colour together. The other direction is masked out,
    // so a double link passes here and in VerticalGood: with colour value 2 its code is 1 + 2 + 4
    // + 16 = 23, which masks to 19, just what a row link of that colour has.
    return (code & (kLinked | kAlongRow | kColours)) == (kLinked | kAlongRow | colour);
}

bool VerticalGood(uint32_t code, uint32_t colour) {
    return (code & (kLinked | kAlongColumn | kColours)) == (kLinked | kAlongColumn | colour);
}

// One scan for both axes: `along` walks a line, `across` picks the line.
template <bool Horizontal>
std::vector<Match> DetectRuns(const LinkGrid& grid) {
    // Walks each line once from its start and reports a run whole, so two matches of one axis
    // never share a piece.
    std::vector<Match> result;
    const int lines = Horizontal ? grid.h : grid.w;
    const int length = Horizontal ? grid.w : grid.h;
    constexpr uint32_t along = Horizontal ? kAlongRow : kAlongColumn;
    // Every position walked lies on the grid: no bounds to check.
    auto index = [&](int line, int pos) {
        return static_cast<size_t>(Horizontal ? pos + line * grid.w : line + pos * grid.w);
    };
    const uint32_t* const codes = grid.codes.data();
    auto good = [&](int line, int pos, uint32_t colour) {
        return (codes[index(line, pos)] & (kLinked | along | kColours)) == (kLinked | along | colour);
    };
    for (int line = 0; line < lines; ++line) {
        int pos = 0;
        // The last possible start is length - 3, which also keeps pos + 1 and pos + 2 on the grid.
        // A line shorter than three is skipped altogether.
        while (pos < length - 2) {
            const uint32_t c = codes[index(line, pos)];
            if ((c & (kLinked | along)) != (kLinked | along)) {
                ++pos;
                continue;
            }
            const uint32_t colour = c & kColours;
            // Moves on by one cell only, since the next link may start a run of its own: in A B B
            // B the run is found from position 1.
            if (!good(line, pos + 1, colour) || !good(line, pos + 2, colour)) {
                ++pos;
                continue;
            }
            int end = pos + 3;
            while (end < length && good(line, end, colour)) ++end;
            Match match;
            match.type = Horizontal ? MatchType::Horizontal : MatchType::Vertical;
            match.tiles.reserve(static_cast<size_t>(end - pos));
            for (int i = pos; i < end; ++i) match.AddTile(grid.tiles[index(line, i)]);
            result.push_back(std::move(match));
            // Goes on behind the run; stepping by one would report the tail of a run of four as a
            // second match.
            pos = end;
        }
    }
    return result;
}

}  // namespace

// Takes a snapshot: the grid does not follow later changes to the board, so it must be filled
// again before each search. A grid that is kept between searches also keeps its buffers.
void LinkGrid::Fill(const GameBoard& board) {
    w = board.width();
    h = board.height();
    // Cell i is GetTile(i % w, i / w): the board's list, null past its end.
    const size_t n = static_cast<size_t>(std::max(0, w * h));
    // The board's list may be shorter than width times height; the cells past its end are padded
    // with null below.
    const size_t held = std::min(n, board.tiles.size());
    tiles.assign(board.tiles.begin(), board.tiles.begin() + static_cast<std::ptrdiff_t>(held));
    tiles.resize(n, nullptr);
    codes.resize(n);
    for (size_t i = 0; i < n; ++i) {
        // Empty cells are passed in as null as well, and must come back as no link.
        const Candy* link = LinkOf(tiles[i]);
        codes[i] = link ? kLinked | (link->CountsHorizontally() ? kAlongRow : 0) |
                              (link->CountsVertically() ? kAlongColumn : 0) |
                              static_cast<uint32_t>(link->color) << kColourShift
                        : 0;
    }
}

// The direction test for a single piece, whatever its colour.
bool HorizontalMatchDetector::GoodOrientation(const GameObject* tile) {
    const Candy* c = LinkOf(tile);
    return c && c->CountsHorizontally();
}

bool VerticalMatchDetector::GoodOrientation(const GameObject* tile) {
    const Candy* c = LinkOf(tile);
    return c && c->CountsVertically();
}

namespace {
// Fills a grid for one detector alone. FindMatches instead fills one grid and hands it to all
// three through Detect.
template <class Detector>
std::vector<Match> DetectOn(const Detector& detector, const GameBoard& board) {
    LinkGrid grid;
    grid.Fill(board);
    return detector.Detect(grid);
}
}  // namespace

std::vector<Match> HorizontalMatchDetector::DetectMatches(const GameBoard& board) const {
    return DetectOn(*this, board);
}
std::vector<Match> HorizontalMatchDetector::Detect(const LinkGrid& grid) const { return DetectRuns<true>(grid); }

std::vector<Match> VerticalMatchDetector::DetectMatches(const GameBoard& board) const { return DetectOn(*this, board); }
std::vector<Match> VerticalMatchDetector::Detect(const LinkGrid& grid) const { return DetectRuns<false>(grid); }

std::vector<Match> LshapedMatchDetectorChains::DetectMatches(const GameBoard& board) const {
    return DetectOn(*this, board);
}

// The smallest corner is three pieces: a double link, one row link beside it and one column link
// above or below it, all of one colour. Each of the four cases is tried on its own, so one double
// link can give up to four matches.
std::vector<Match> LshapedMatchDetectorChains::Detect(const LinkGrid& grid) const {
    std::vector<Match> result;
    const int w = grid.w, h = grid.h;
    // (horizontal step, vertical step) of the four corner cases, in order.
    static constexpr int kCases[4][2] = {{+1, +1}, {+1, -1}, {-1, +1}, {-1, -1}};
    for (int y = 0; y < h; ++y) {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int x = 0; x < w; ++x) {
            const uint32_t a = grid.codes[row + static_cast<size_t>(x)];
            // A double link: it counts both ways.
            if ((a & (kLinked | kAlongRow | kAlongColumn)) != (kLinked | kAlongRow | kAlongColumn)) continue;
            GameObject* corner = grid.tiles[row + static_cast<size_t>(x)];
            const uint32_t color = a & kColours;
            for (const auto& c : kCases) {
                const int dx = c[0], dy = c[1];
                // Off the grid the code is 0, which has no link bit and fails both tests, so
                // corners at the edge need no check of their own.
                if (!HorizontalGood(grid.code(x + dx, y), color) || !VerticalGood(grid.code(x, y + dy), color))
                    continue;
                Match match;
                match.type = MatchType::LShaped;
                match.tiles.reserve(5);
                match.AddTile(corner);
                match.AddTile(grid.tile(x + dx, y));
                match.AddTile(grid.tile(x, y + dy));
                // The arms grow from the second step out for as long as the links fit. A corner at
                // (2, 2) with row links at (3, 2) and (4, 2) and a column link at (2, 3) gives a
                // match of four.
                for (int i = x + 2 * dx; i >= 0 && i < w && HorizontalGood(grid.code(i, y), color); i += dx)
                    match.AddTile(grid.tile(i, y));
                for (int j = y + 2 * dy; j >= 0 && j < h && VerticalGood(grid.code(x, j), color); j += dy)
                    match.AddTile(grid.tile(x, j));
                result.push_back(std::move(match));
            }
        }
    }
    return result;
}

}  // namespace Quillfen::Game::Common
