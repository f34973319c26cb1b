// Line and corner detectors. They read only the board's size and GetTile.
#include "game/common/board/GameBoard.h"

namespace Quillfen::Game::Common {

using namespace Engine;

namespace {


bool HorizontalGood(const GameObject* tile, CandyColor color) {
    const Candy* c = LinkOf(tile);
    return c && c->color == color && c->CountsHorizontally();
}

bool VerticalGood(const GameObject* tile, CandyColor color) {
    const Candy* c = LinkOf(tile);
    return c && c->color == color && c->CountsVertically();
}

// One scan for both axes: `along` walks a line, `across` picks the line.
template <bool Horizontal>
std::vector<Match> DetectRuns(const GameBoard& board) {
    std::vector<Match> result;
    const int w = board.width(), h = board.height();
    const int lines = Horizontal ? h : w;
    const int length = Horizontal ? w : h;
    auto at = [&](int line, int pos) { return Horizontal ? board.GetTile(pos, line) : board.GetTile(line, pos); };
    auto good = [](const GameObject* t, CandyColor c) { return Horizontal ? HorizontalGood(t, c) : VerticalGood(t, c); };
    for (int line = 0; line < lines; ++line) {
        int pos = 0;
        while (pos < length - 2) {
            const GameObject* t = at(line, pos);
            const Candy* c = LinkOf(t);
            if (!c || !(Horizontal ? c->CountsHorizontally() : c->CountsVertically())) {
                ++pos;
                continue;
            }
            if (!good(at(line, pos + 1), c->color) || !good(at(line, pos + 2), c->color)) {
                ++pos;
                continue;
            }
            Match match;
            match.type = Horizontal ? MatchType::Horizontal : MatchType::Vertical;
            int i = pos;
            do {
                match.AddTile(at(line, i));
                ++i;
            } while (i < length && good(at(line, i), c->color));
            result.push_back(std::move(match));
            pos = i;
        }
    }
    return result;
}

}  // namespace

bool HorizontalMatchDetector::GoodOrientation(const GameObject* tile) {
    const Candy* c = LinkOf(tile);
    return c && c->CountsHorizontally();
}

bool VerticalMatchDetector::GoodOrientation(const GameObject* tile) {
    const Candy* c = LinkOf(tile);
    return c && c->CountsVertically();
}

std::vector<Match> HorizontalMatchDetector::DetectMatches(const GameBoard& board) const { return DetectRuns<true>(board); }

std::vector<Match> VerticalMatchDetector::DetectMatches(const GameBoard& board) const { return DetectRuns<false>(board); }

std::vector<Match> LshapedMatchDetectorChains::DetectMatches(const GameBoard& board) const {
    std::vector<Match> result;
    const int w = board.width(), h = board.height();
    // (horizontal step, vertical step) of the four corner cases, in order.
    static constexpr int kCases[4][2] = {{+1, +1}, {+1, -1}, {-1, +1}, {-1, -1}};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            GameObject* corner = board.GetTile(x, y);
            const Candy* a = LinkOf(corner);
            if (!a || a->currentOrientation != Candy::Orientation::Both) continue;
            const CandyColor color = a->color;
            for (const auto& c : kCases) {
                const int dx = c[0], dy = c[1];
                GameObject* hn = board.GetTile(x + dx, y);
                GameObject* vn = board.GetTile(x, y + dy);
                if (!HorizontalGood(hn, color) || !VerticalGood(vn, color)) continue;
                Match match;
                match.type = MatchType::LShaped;
                match.AddTile(corner);
                match.AddTile(hn);
                match.AddTile(vn);
                for (int i = x + 2 * dx; i >= 0 && i < w && HorizontalGood(board.GetTile(i, y), color); i += dx)
                    match.AddTile(board.GetTile(i, y));
                for (int j = y + 2 * dy; j >= 0 && j < h && VerticalGood(board.GetTile(x, j), color); j += dy)
                    match.AddTile(board.GetTile(x, j));
                result.push_back(std::move(match));
            }
        }
    }
    return result;
}

}  // namespace Quillfen::Game::Common
