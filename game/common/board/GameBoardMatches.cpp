// Match resolution: find the matches, explode them, make at most one special.
#include <algorithm>

#include "engine/scene/Context.h"
#include "engine/services/Haptics.h"
#include "game/common/board/GameBoard.h"
#include "game/common/pieces/StripedCandy.h"

namespace Quillfen::Game::Common {

using namespace Engine;

namespace {

// Compares pieces by pointer, each against each, which is cheap enough for matches of a few
// pieces.
bool Overlaps(const Match& a, const Match& b) {
    for (GameObject* t : a.tiles)
        if (std::find(b.tiles.begin(), b.tiles.end(), t) != b.tiles.end()) return true;
    return false;
}

// A null piece is in no match, so a selection that was never made needs no check by the caller.
bool Contains(const Match& m, const GameObject* t) {
    return t && std::find(m.tiles.begin(), m.tiles.end(), t) != m.tiles.end();
}

}  // namespace

// Corners go first, then rows, then columns. Corners are not compared with one another: a T around
// a double link, with links to its left, right and below, gives two L matches that share the
// corner and the column, so a piece can appear in two matches.
std::vector<Match> GameBoard::FindMatches() const {
    matchGrid_.Fill(*this);
    std::vector<Match> l = lShapedMatchDetectorChains.Detect(matchGrid_);
    std::vector<Match> h = horizontalMatchDetector.Detect(matchGrid_);
    std::vector<Match> v = verticalMatchDetector.Detect(matchGrid_);
    std::vector<Match> matches;
    // The first kind found stays whole; the others join where they share no
    // piece with it (the first `kept` entries).
    auto addApart = [&matches](std::vector<Match>& more, size_t kept) {
        for (auto& m : more)
            if (!std::any_of(matches.begin(), matches.begin() + static_cast<std::ptrdiff_t>(kept),
                             [&](const Match& k) { return Overlaps(m, k); }))
                matches.push_back(std::move(m));
    };
    if (!l.empty()) {
        matches = std::move(l);
        const size_t corners = matches.size();
        addApart(h, corners);
        addApart(v, corners);
    } else if (!h.empty()) {
        matches = std::move(h);
        // The count is taken before the call, so columns are compared with the rows alone.
        addApart(v, matches.size());
    } else {
        matches = std::move(v);
    }
    return matches;
}

// True is passed at the end of a player's turn, false for a cascade. With no match it returns
// before any count, move or piece is touched, so a turn that lines nothing up costs no move.
bool GameBoard::HandleMatches(bool isPlayerMatch) {
    std::vector<Match> matches = FindMatches();
    if (matches.empty()) return false;

    // Kept across the whole loop: once one match holds a special, the later ones explode with the
    // flag set too and create nothing.
    bool specialInvolved = false;
    bool mayCreate = true;
    for (const Match& match : matches) {
        const int n = static_cast<int>(match.tiles.size());
        // A random piece of the match: where a cascade puts its special.
        GameObject* picked = match.tiles[static_cast<size_t>(context().random.Range(0, n))];
        // Cell and colour are read before the explosions below, which may take the piece off the
        // board.
        const int pickedIndex = IndexOf(picked);
        const Candy* pickedCandy = picked ? picked->GetComponent<Candy>() : nullptr;
        const CandyColor pickedColor = pickedCandy ? pickedCandy->color : CandyColor::Blue;
        for (GameObject* t : match.tiles)
            if (const Candy* link = LinkOf(t); link && link->isSpecial()) specialInvolved = true;  // striped or wrapped
        for (GameObject* t : match.tiles) ExplodeTile(t, specialInvolved);

        if (!mayCreate || specialInvolved || n < 4) continue;
        int cx = -1, cy = -1;
        CandyColor color = CandyColor::Blue;
        if (isPlayerMatch) {
            if (Contains(match, lastSelectedTile)) {
                // The special appears at the turned link, in the colour noted when its turn ended.
                cx = lastSelectedTileX, cy = lastSelectedTileY, color = lastSelectedCandyColor;
            } else if (Contains(match, lastOtherSelectedTile)) {
                cx = lastOtherSelectedTileX, cy = lastOtherSelectedTileY, color = lastOtherSelectedCandyColor;
            }
        } else if (pickedIndex >= 0) {
            cx = pickedIndex % width(), cy = pickedIndex / width(), color = pickedColor;
        }
        if (cx >= 0) {
            // Five or more pieces make a wrapped piece from a corner and a colour bomb from a
            // straight line. Exactly four make a striped one, a corner of four included, with the
            // direction RotateCandy left in swapDirection.
            if (n >= 5 && (match.type == MatchType::TShaped || match.type == MatchType::LShaped)) {
                CreateWrappedTile(cx, cy, color);
            } else if (n >= 5) {
                CreateColorBomb(cx, cy);
            } else if (swapDirection == SwapDirection::Vertical) {
                CreateVerticalStripedTile(cx, cy, color);
            } else {
                CreateHorizontalStripedTile(cx, cy, color);
            }
        }
        mayCreate = false;
    }

    if (isPlayerMatch) {
        consecutiveCascades = 0;
        PerformMove();
    } else {
        // c is the count before this cascade, so the texts come with the second, fourth and sixth
        // cascade after a player's match.
        const int c = consecutiveCascades;
        consecutiveCascades = c + 1;
        if (gameScene) {
            if (c == 1) gameScene->ShowComplimentText(ComplimentType::Good);
            if (c == 3) gameScene->ShowComplimentText(ComplimentType::Super);
            if (c == 5) gameScene->ShowComplimentText(ComplimentType::Yummy);
        }
    }
    if (context().haptics) context().haptics->Play(HapticPreset::MediumImpact);
    StartTask(ApplyGravityAsync(specialInvolved ? 0.5f : 0.0f));
    return true;
}

}  // namespace Quillfen::Game::Common
