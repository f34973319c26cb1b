// Possible moves and the connectors between joined links.
#include <algorithm>

#include "engine/scene/Context.h"
#include "core/pools/ListShuffle.h"
#include "core/pools/PooledObjectReturn.h"
#include "engine/motion/Animator.h"
#include "game/common/pieces/SpecialBlock.h"
#include "game/common/pieces/StripedCandy.h"
#include "game/common/board/GameBoard.h"

namespace Quillfen::Game::Common {

using namespace Engine;

bool GameBoard::HasHorizontalMatch(int x, int y) const {
    const Candy* c = LinkOf(GetTile(x, y));
    if (!c) return false;
    int count = 1;
    for (int i = x - 1; LinkOf(GetTile(i, y)) && LinkOf(GetTile(i, y))->color == c->color; --i) ++count;
    for (int i = x + 1; LinkOf(GetTile(i, y)) && LinkOf(GetTile(i, y))->color == c->color; ++i) ++count;
    return count >= 3;
}

bool GameBoard::HasVerticalMatch(int x, int y) const {
    const Candy* c = LinkOf(GetTile(x, y));
    if (!c) return false;
    int count = 1;
    for (int j = y - 1; LinkOf(GetTile(x, j)) && LinkOf(GetTile(x, j))->color == c->color; --j) ++count;
    for (int j = y + 1; LinkOf(GetTile(x, j)) && LinkOf(GetTile(x, j))->color == c->color; ++j) ++count;
    return count >= 3;
}

bool GameBoard::CanCompleteLine() const {
    const int w = width(), h = height();
    // A link of the colour that lies along the line, or can be turned to.
    auto fits = [&](int x, int y, CandyColor colour, bool horizontal) {
        const GameObject* t = GetTile(x, y);
        const Candy* c = LinkOf(t);
        if (!c || c->color != colour) return false;
        if (horizontal ? c->CountsHorizontally() : c->CountsVertically()) return true;
        return IsNormalCandy(t) && CellElement(x, y) != ElementType::Ice;
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Candy* c = LinkOf(GetTile(x, y));
            if (!c) continue;
            if (fits(x, y, c->color, true) && fits(x + 1, y, c->color, true) && fits(x + 2, y, c->color, true)) return true;
            if (fits(x, y, c->color, false) && fits(x, y + 1, c->color, false) && fits(x, y + 2, c->color, false))
                return true;
            if (c->currentOrientation == Candy::Orientation::Both) {
                for (int dx : {-1, 1})
                    for (int dy : {-1, 1})
                        if (fits(x + dx, y, c->color, true) && fits(x, y + dy, c->color, false)) return true;
            }
        }
    }
    return false;
}

void GameBoard::ShowConnector(GameObject* connector, bool show) {
    if (connector && connector->activeSelf() != show) connector->SetActive(show);
}

void GameBoard::LookAtCells() {
    const int w = width(), h = height();
    const size_t n = static_cast<size_t>(std::max(0, w * h));
    swapCells_.resize(n);
    const size_t held = std::min(n, tiles.size());
    for (size_t i = 0; i < n; ++i) {
        Candy* candy = i < held && tiles[i] ? tiles[i]->GetComponent<Candy>() : nullptr;
        // Only a link's flag is ever read: a connector joins two links. A piece
        // holds one kind, so the link's flag is IsSpecialCandy's answer.
        swapCells_[i] = candy ? SwapCell{candy, static_cast<int>(candy->color), candy->isSpecial(), false} : SwapCell{};
    }
}

void GameBoard::ShowConnectors(bool startClick) {
    if (context().neverDrawn) return;  // the connectors are only seen: a game nobody sees leaves them be
    const int w = width(), h = height();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(x + y * w);
            const SwapCell& c = swapCells_[i];
            Candy* candy = c.candy;
            if (!candy) continue;
            // Joined to the link on the right or below: only what the orientation shows is worked out.
            auto right = [&] {
                const SwapCell* rc = x < w - 1 && tiles[i + 1] ? &swapCells_[i + 1] : nullptr;
                return rc && rc->colour == c.colour && !c.special && !rc->special && candy->CountsHorizontally() &&
                       rc->candy->CountsHorizontally();
            };
            auto down = [&] {
                const size_t below = i + static_cast<size_t>(w);
                const SwapCell* dc = y < h - 1 && tiles[below] ? &swapCells_[below] : nullptr;
                return dc && dc->colour == c.colour && !c.special && !dc->special && candy->CountsVertically() &&
                       dc->candy->CountsVertically();
            };
            switch (candy->currentOrientation) {
                case Candy::Orientation::Horizontal:
                    ShowConnector(candy->link, right());
                    ShowConnector(candy->secondLink, false);
                    break;
                case Candy::Orientation::Vertical:
                    ShowConnector(candy->link, down());
                    ShowConnector(candy->secondLink, false);
                    break;
                case Candy::Orientation::Both:
                    ShowConnector(candy->link, down());
                    ShowConnector(candy->secondLink, right());
                    break;
            }
        }
    }
    if (startClick && selectedTile) {
        if (auto* candy = selectedTile->GetComponent<Candy>()) {
            ShowConnector(candy->link, false);
            ShowConnector(candy->secondLink, false);
        }
    }
}

void GameBoard::CollectSwaps(std::vector<Swap>& out) {
    out.clear();
    const int w = width(), h = height();
    // The colour lines of three or more in two passes: the same answers as
    // HasMatch, without walking each line per cell.
    auto markRuns = [&](int lines, int length, auto index) {
        for (int line = 0; line < lines; ++line) {
            int start = 0;
            while (start < length) {
                const int colour = swapCells_[index(line, start)].colour;
                int end = start + 1;
                while (end < length && colour >= 0 && swapCells_[index(line, end)].colour == colour) ++end;
                if (colour >= 0 && end - start >= 3)
                    for (int k = start; k < end; ++k) swapCells_[index(line, k)].inLine = true;
                start = end;
            }
        }
    };
    markRuns(h, w, [w](int y, int x) { return static_cast<size_t>(x + y * w); });
    markRuns(w, h, [w](int x, int y) { return static_cast<size_t>(x + y * w); });
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(x + y * w);
            GameObject* t = tiles[i];
            if (!t) continue;
            const bool inLine = swapCells_[i].inLine;
            GameObject* r = x < w - 1 ? tiles[i + 1] : nullptr;
            GameObject* d = y < h - 1 ? tiles[i + static_cast<size_t>(w)] : nullptr;
            if (r && (inLine || swapCells_[i + 1].inLine)) out.push_back({t, r});
            if (d && (inLine || swapCells_[i + static_cast<size_t>(w)].inLine)) out.push_back({t, d});
        }
    }
}

std::vector<GameBoard::Swap> GameBoard::DetectPossibleSwaps(bool startClick) {
    std::vector<Swap> result;
    LookAtCells();
    ShowConnectors(startClick);
    CollectSwaps(result);
    return result;
}

void GameBoard::UpdatePossibleSwaps() {
    LookAtCells();
    ShowConnectors(false);
    CollectSwaps(possibleSwaps);
}

void GameBoard::UpdateConnectors(bool startClick) {
    if (context().neverDrawn) return;  // nothing to show, so nothing to look at
    LookAtCells();
    ShowConnectors(startClick);
}

void GameBoard::ClearSuggestedMatch() {
    for (GameObject* piece : suggestedMatch) {
        if (piece && piece->activeInHierarchy())
            if (auto* animator = piece->GetComponent<Animator>()) animator->SetTrigger("Reset");
    }
    suggestedMatch.clear();
}

Task GameBoard::HighlightRandomMatchAsync() {
    co_await Wait(1.0f);
    HighlightRandomMatch(false);
    // A board without a move is being reshuffled; the reshuffle starts the next hint.
    if (reshuffling_) co_return;
    co_await Wait(5.0f);  // time between suggestions
    HighlightRandomMatch(true);
}

std::vector<GameBoard::Swap> GameBoard::HintCandidates() const {
    const int w = width();
    auto blocked = [&](GameObject* t) {
        if (!t) return false;
        if (IsPieceKind(t, Tile::Kind::Block)) return true;
        const int i = IndexOf(t);
        return i >= 0 && CellElement(i % w, i / w) == ElementType::Ice;
    };
    std::vector<Swap> candidates;
    for (const Swap& s : possibleSwaps)
        if (!blocked(s.tileA) && !blocked(s.tileB)) candidates.push_back(s);
    // A colour line that taps can never complete (its links lie across it on ice)
    // is no move: without this the board would wait for ever, neither playable
    // nor reshuffled.
    if (!candidates.empty() && !CanCompleteLine()) candidates.clear();
    return candidates;
}

std::pair<GameObject*, GameObject*> GameBoard::ColorBombMove() const {
    for (int x = 0; x < width(); ++x) {
        for (int y = 0; y < height(); ++y) {
            GameObject* t = GetTile(x, y);
            if (!IsPieceKind(t, Tile::Kind::Special) || !t->GetComponent<ColorBomb>() || CellElement(x, y) != ElementType::None)
                continue;
            for (GameObject* n : {GetTile(x - 1, y), GetTile(x + 1, y), GetTile(x, y - 1), GetTile(x, y + 1)})
                if (n && n->GetComponent<Candy>()) return {t, n};
        }
    }
    return {nullptr, nullptr};
}

void GameBoard::HighlightRandomMatch(bool highlight) {
    if (currentlyAwarding || reshuffling_ || stuck) return;
    ClearSuggestedMatch();
    const int w = width();
    const std::vector<Swap> candidates = HintCandidates();
    if (!candidates.empty()) {
        const Swap& pick = candidates[static_cast<size_t>(context().random.Range(0, static_cast<int>(candidates.size())))];
        const int ia = IndexOf(pick.tileA), ib = IndexOf(pick.tileB);
        if (ia < 0 || ib < 0 || !pick.tileA->activeInHierarchy() || !pick.tileB->activeInHierarchy()) return;
        std::vector<GameObject*> hint;
        if (HasMatch(ib % w, ib / w)) {
            hint = GetTilesToHighlight(pick.tileB, ib % w, ib / w);
        } else if (HasMatch(ia % w, ia / w)) {
            hint = GetTilesToHighlight(pick.tileA, ia % w, ia / w);
        }
        if (highlight) {
            for (GameObject* t : hint) {
                suggestedMatch.push_back(t);
                if (t->activeInHierarchy())
                    if (auto* animator = t->GetComponent<Animator>()) animator->SetTrigger("SuggestedMatch");
            }
        }
        return;
    }
    // No line: a colour bomb next to a link is still a move.
    if (const auto [bomb, link] = ColorBombMove(); bomb) {
        suggestedMatch = {bomb, link};
        return;
    }
    // No move at all: reshuffle (the notice shows once, however many rounds it takes).
    reshuffling_ = true;
    if (gameScene) gameScene->OpenRegenerateNotice();
    StartTask(RegenerateLevel());
}

std::vector<GameObject*> GameBoard::GetTilesToHighlight(GameObject* tile, int x, int y) const {
    std::vector<GameObject*> list{tile};
    const Candy* c = tile ? tile->GetComponent<Candy>() : nullptr;
    if (!c) return list;
    auto same = [&](int cx, int cy) {
        const Candy* o = LinkOf(GetTile(cx, cy));
        return o && o->color == c->color;
    };
    if (HasHorizontalMatch(x, y)) {
        for (int i = x - 1; same(i, y); --i) list.push_back(GetTile(i, y));
        for (int i = x + 1; same(i, y); ++i) list.push_back(GetTile(i, y));
    } else if (HasVerticalMatch(x, y)) {
        for (int j = y - 1; same(x, j); --j) list.push_back(GetTile(x, j));
        for (int j = y + 1; same(x, j); ++j) list.push_back(GetTile(x, j));
    }
    return list;
}

void GameBoard::ExpandChocolate() {
    if (explodedChocolate) return;
    std::vector<GameObject*> padlocks;
    for (GameObject* t : tiles)
        if (IsPieceKind(t, Tile::Kind::Block) && t->GetComponent<Chocolate>()) padlocks.push_back(t);
    if (padlocks.empty()) return;
    Core::ListShuffle::Shuffle(padlocks, context().shuffleRandom);
    for (GameObject* padlock : padlocks) {
        auto* p = padlock->GetComponent<Tile>();
        for (auto [nx, ny] : {std::pair{p->x - 1, p->y}, std::pair{p->x + 1, p->y}, std::pair{p->x, p->y + 1},
                              std::pair{p->x, p->y - 1}}) {
            GameObject* n = GetTile(nx, ny);
            if (!n || IsPieceKind(n, Tile::Kind::Block)) continue;
            CreateChocolate(nx, ny);
            Core::ReturnToPool(n);
            PlaySound("ChocolateExpand");
            UpdatePossibleSwaps();
            return;
        }
    }
}

Task GameBoard::RegenerateLevel() {
    // Rounds in a row that left no move; at this many the board gives up.
    constexpr int kMostFruitlessReshuffles = 10;
    co_await Wait(0.5f);
    // The links still falling land first: a fresh link takes its cell's place, and
    // one swapped in mid-fall would hang between cells, where taps meet other links.
    while (fallsInFlight() > 0) co_await NextFrame();
    for (int fruitless = 0;;) {
        for (int x = 0; x < width(); ++x) {
            for (int y = 0; y < height(); ++y) {
                GameObject* old = GetTile(x, y);
                if (!IsNormalCandy(old)) continue;
                GameObject* fresh = CreateTile(x, y, false);
                fresh->transform()->SetPosition(old->transform()->position());
                Core::ReturnToPool(old);
                SetTile(fresh, x, y);
            }
        }
        UpdatePossibleSwaps();
        if (HasPossibleMove()) break;
        if (++fruitless == kMostFruitlessReshuffles) {
            // Padlocks or blockers have left no line that links could ever make:
            // the level is lost, and extra moves could not help.
            reshuffling_ = false;
            stuck = true;
            if (gameScene) gameScene->CheckEndGame();
            co_return;
        }
    }
    reshuffling_ = false;
    suggestedMatchTask = StartTask(HighlightRandomMatchAsync());
}

void GameBoard::OnBoosterModeEnabled() {
    if (suggestedMatchTask) StopTask(suggestedMatchTask);
    ClearSuggestedMatch();
}

}  // namespace Quillfen::Game::Common
