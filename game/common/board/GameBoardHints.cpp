// Possible moves and the connectors between joined links.
#include <algorithm>
#include <memory>

#include "core/pools/ListShuffle.h"
#include "core/pools/PooledObjectReturn.h"
#include "engine/motion/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Context.h"
#include "game/common/board/GameBoard.h"
#include "game/common/pieces/SpecialBlock.h"
#include "game/common/pieces/StripedCandy.h"

namespace Quillfen::Game::Common {

using namespace Engine;

// Works out which lines the links form, shows the connectors between joined links, and keeps the
// player supplied with a move. LookAtCells copies the grid into swapCells_, which ShowConnectors
// and CollectSwaps then read, so it must run before either of them. The pairs CollectSwaps leaves
// in possibleSwaps feed HintCandidates, from which HighlightRandomMatch picks a hint. With no line
// left it turns to a colour bomb, and failing that starts RegenerateLevel, which deals fresh links
// and restarts the hint task. ExpandChocolate also changes the grid and so refreshes the pairs
// itself.
bool GameBoard::HasHorizontalMatch(int x, int y) const {
    const Candy* c = LinkOf(GetTile(x, y));
    if (!c) return false;
    int count = 1;
    for (int i = x - 1; LinkOf(GetTile(i, y)) && LinkOf(GetTile(i, y))->color == c->color; --i) ++count;
    for (int i = x + 1; LinkOf(GetTile(i, y)) && LinkOf(GetTile(i, y))->color == c->color; ++i) ++count;
    return count >= 3;
}

// The cell itself counts once and both walks start beside it, so links of one colour at rows 2, 3
// and 4 give 3 from each of those rows. Orientation plays no part here; CanCompleteLine is the
// test that looks at it.
bool GameBoard::HasVerticalMatch(int x, int y) const {
    const Candy* c = LinkOf(GetTile(x, y));
    if (!c) return false;
    int count = 1;
    for (int j = y - 1; LinkOf(GetTile(x, j)) && LinkOf(GetTile(x, j))->color == c->color; --j) ++count;
    for (int j = y + 1; LinkOf(GetTile(x, j)) && LinkOf(GetTile(x, j))->color == c->color; ++j) ++count;
    return count >= 3;
}

template <class Visit>
void GameBoard::ForEachLineMove(Visit visit) const {
    const int w = width(), h = height();
    // What the rules below read of each cell, looked up once: the board does not
    // change during the search (the turns tried are undone before the next look).
    //  - fits: a link of the colour that lies along the line, or a plain link off
    //    the ice that a tap turns to it (a double link lies along both);
    //  - turnable: a plain link a tap turns.
    const size_t n = static_cast<size_t>(std::max(0, w * h));
    lineCells_.resize(n);
    for (int y = 0, i = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, ++i) {
            LineCell& cell = lineCells_[static_cast<size_t>(i)];
            cell = LineCell{};
            cell.piece = GetTile(x, y);
            const Candy* c = LinkOf(cell.piece);
            cell.link = c != nullptr;
            if (!c) continue;
            const bool ice = CellElement(x, y) == ElementType::Ice;
            const bool turns = !c->isSpecial() && !ice;
            cell.colour = c->color;
            cell.alongRow = c->CountsHorizontally();
            cell.alongColumn = c->CountsVertically();
            cell.fitsRow = cell.alongRow || turns;
            cell.fitsColumn = cell.alongColumn || turns;
            cell.turnable = turns && c->currentOrientation != Candy::Orientation::Both;
        }
    const LineCell* const cells = lineCells_.data();
    auto at = [&](int x, int y) { return GetTile(x, y); };
    auto fits = [&](int x, int y, CandyColor colour, bool horizontal) {
        if (x < 0 || y < 0 || x >= w || y >= h) return false;
        const LineCell& c = cells[x + y * w];
        return c.link && c.colour == colour && (horizontal ? c.fitsRow : c.fitsColumn);
    };
    auto across = [&](int x, int y, bool horizontal) {
        const LineCell& c = cells[x + y * w];
        return !(horizontal ? c.alongRow : c.alongColumn);
    };
    auto turn = [](Candy* c) {
        c->currentOrientation = c->currentOrientation == Candy::Orientation::Horizontal
                                    ? Candy::Orientation::Vertical
                                    : Candy::Orientation::Horizontal;
    };
    // A line lying complete: a tap on any other turnable link sets it off.
    auto otherTurn = [&](const GameObject* const* window) -> GameObject* {
        for (size_t i = 0; i < n; ++i) {
            GameObject* t = cells[i].piece;
            if (cells[i].turnable && t != window[0] && t != window[1] && t != window[2]) return t;
        }
        return nullptr;
    };
    // The test of a window: the match search, run with its turns made (at most
    // three links), finds all of it. Then the move is offered: visit(make), where
    // make() builds it, showing what `shown` adds to `line` (only a visitor that
    // keeps the move pays for its lists).
    Candy* turned[3];
    auto offer = [&](GameObject* const* window, GameObject* const* turns, int turnCount, auto shown) {
        GameObject* other = nullptr;
        if (turnCount == 0) {
            other = otherTurn(window);
            if (!other) return true;
            turns = &other;
            turnCount = 1;
        }
        for (int k = 0; k < turnCount; ++k) turned[k] = turns[k]->GetComponent<Candy>();
        for (int k = 0; k < turnCount; ++k) turn(turned[k]);
        const std::vector<Match> matches = FindMatches();
        for (int k = 0; k < turnCount; ++k) turn(turned[k]);
        const bool found = std::any_of(matches.begin(), matches.end(), [&](const Match& m) {
            return std::all_of(window, window + 3, [&](const GameObject* t) {
                return std::find(m.tiles.begin(), m.tiles.end(), t) != m.tiles.end();
            });
        });
        if (!found) return true;
        auto make = [&] {
            Move move;
            shown(move.line);
            move.turns.assign(turns, turns + turnCount);
            return move;
        };
        return static_cast<bool>(visit(make));
    };
    // Straight lines: windows of three, rows first, then columns. The hint shows
    // the run of fitting links of the colour through the first turn (that link,
    // then backwards, then forwards).
    for (const bool horizontal : {true, false}) {
        const int dx = horizontal ? 1 : 0, dy = horizontal ? 0 : 1;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const LineCell& first = cells[x + y * w];
                if (!first.link) continue;
                const CandyColor colour = first.colour;
                if (!fits(x, y, colour, horizontal) || !fits(x + dx, y + dy, colour, horizontal) ||
                    !fits(x + 2 * dx, y + 2 * dy, colour, horizontal))
                    continue;
                GameObject* const window[3] = {at(x, y), at(x + dx, y + dy), at(x + 2 * dx, y + 2 * dy)};
                // The links lying across, in the window's order; the hint starts at the first.
                GameObject* turns[3];
                int turnCount = 0;
                int px = x, py = y;
                for (int k = 0; k < 3; ++k)
                    if (across(x + k * dx, y + k * dy, horizontal)) {
                        if (turnCount == 0) px = x + k * dx, py = y + k * dy;
                        turns[turnCount++] = window[k];
                    }
                auto shown = [&, px, py, colour, dx, dy, horizontal](std::vector<GameObject*>& line) {
                    line.push_back(at(px, py));
                    for (int i = px - dx, j = py - dy; fits(i, j, colour, horizontal); i -= dx, j -= dy)
                        line.push_back(at(i, j));
                    for (int i = px + dx, j = py + dy; fits(i, j, colour, horizontal); i += dx, j += dy)
                        line.push_back(at(i, j));
                };
                if (!offer(window, turns, turnCount, shown)) return;
            }
        }
    }
    // Corners: a double link with a link of its colour on each arm.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const LineCell& c = cells[x + y * w];
            if (!c.link || !c.alongRow || !c.alongColumn) continue;  // a double link lies along both
            GameObject* corner = c.piece;
            for (const int dx : {1, -1}) {
                for (const int dy : {1, -1}) {
                    if (!fits(x + dx, y, c.colour, true) || !fits(x, y + dy, c.colour, false)) continue;
                    GameObject* const window[3] = {corner, at(x + dx, y), at(x, y + dy)};
                    GameObject* turns[3];
                    int turnCount = 0;
                    if (across(x + dx, y, true)) turns[turnCount++] = window[1];
                    if (across(x, y + dy, false)) turns[turnCount++] = window[2];
                    GameObject* const first = turnCount == 0 ? corner : turns[0];
                    auto shown = [&window, first](std::vector<GameObject*>& line) {
                        line.push_back(first);
                        for (GameObject* t : window)
                            if (t != first) line.push_back(t);
                    };
                    if (!offer(window, turns, turnCount, shown)) return;
                }
            }
        }
    }
}

std::vector<GameBoard::Move> GameBoard::LineMoves() const {
    std::vector<Move> moves;
    ForEachLineMove([&moves](const auto& make) {
        moves.push_back(make());
        return true;
    });
    return moves;
}

int GameBoard::LineMoveCount() const {
    int count = 0;
    ForEachLineMove([&count](const auto&) {
        ++count;
        return true;
    });
    return count;
}

std::optional<GameBoard::Move> GameBoard::ColorBombMove() const {
    for (int x = 0; x < width(); ++x) {
        for (int y = 0; y < height(); ++y) {
            GameObject* t = GetTile(x, y);
            // A tap on the ice does nothing; on any other layer it fires the bomb.
            if (!IsPieceKind(t, Tile::Kind::Special) || !t->GetComponent<ColorBomb>() ||
                CellElement(x, y) == ElementType::Ice)
                continue;
            for (GameObject* n : {GetTile(x - 1, y), GetTile(x + 1, y), GetTile(x, y - 1), GetTile(x, y + 1)})
                if (n && n->GetComponent<Candy>()) return Move{{n}, {}, t};
        }
    }
    return std::nullopt;
}

bool GameBoard::HasPossibleMove() const {
    bool any = false;
    ForEachLineMove([&any](const auto&) {
        any = true;
        return false;
    });
    return any || ColorBombMove().has_value();
}

void GameBoard::ShowConnector(GameObject* connector, bool show) {
    if (connector && connector->activeSelf() != show) connector->SetActive(show);
}

// Takes a fresh snapshot of the grid, one entry per cell at x + y * w. Rebuilding each entry also
// clears the inLine marks, which CollectSwaps only sets and does not reset.
void GameBoard::LookAtCells() {
    const int w = width(), h = height();
    const size_t n = static_cast<size_t>(std::max(0, w * h));
    swapCells_.resize(n);
    // The grid may hold fewer entries than width times height; cells past its end get an empty
    // entry instead of a read out of bounds.
    const size_t held = std::min(n, tiles.size());
    for (size_t i = 0; i < n; ++i) {
        Candy* candy = i < held && tiles[i] ? tiles[i]->GetComponent<Candy>() : nullptr;
        // Only a link's flag is ever read: a connector joins two links. A piece
        // holds one kind, so the link's flag is IsSpecialCandy's answer.
        swapCells_[i] = candy ? SwapCell{candy, static_cast<int>(candy->color), candy->isSpecial(), false} : SwapCell{};
    }
}

// Sets the connectors from the snapshot's colours and special flags but from each link's current
// orientation. Each link owns the joint to its right and the one below it, so a joint is not drawn
// from both sides.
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
                // In the last column, i + 1 would be the first cell of the next row, so the edge
                // is tested before the index is used.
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
            // A link with one orientation uses its first connector for whichever way it lies and
            // hides the second. With both orientations the first always points down and the second
            // right, so the two must not be exchanged.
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
    // The piece being turned hides its own connectors until the turn ends; RotateCandy then calls
    // UpdateConnectors(false) to bring back those that apply.
    if (startClick && selectedTile) {
        if (auto* candy = selectedTile->GetComponent<Candy>()) {
            ShowConnector(candy->link, false);
            ShowConnector(candy->secondLink, false);
        }
    }
}

// Lists neighbouring pairs in which at least one piece stands in a colour line. The old contents
// of the list are dropped, and swapCells_ must be fresh.
void GameBoard::CollectSwaps(std::vector<Swap>& out) {
    out.clear();
    const int w = width(), h = height();
    // The colour lines of three or more in two passes: the same answers as
    // HasMatch, without walking each line per cell.
    auto markRuns = [&](int lines, int length, auto index) {
        for (int line = 0; line < lines; ++line) {
            int start = 0;
            while (start < length) {
                // A negative colour marks a cell without a link, which ends a run and is stepped
                // over singly. Colours 2 2 2 0 0 give a run from 0 to 3, which is marked, then one
                // from 3 to 5, which is too short.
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
    // The column pass adds to the marks of the row pass, so a cell counts as in line if either
    // direction has a run through it.
    markRuns(w, h, [w](int x, int y) { return static_cast<size_t>(x + y * w); });
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(x + y * w);
            GameObject* t = tiles[i];
            if (!t) continue;
            const bool inLine = swapCells_[i].inLine;
            GameObject* r = x < w - 1 ? tiles[i + 1] : nullptr;
            GameObject* d = y < h - 1 ? tiles[i + static_cast<size_t>(w)] : nullptr;
            // Looking only right and down lists each pair once. On a single row whose first three
            // of four links match, the pairs are (0, 1), (1, 2) and (2, 3), the last because cell
            // 2 is in line.
            if (r && (inLine || swapCells_[i + 1].inLine)) out.push_back({t, r});
            if (d && (inLine || swapCells_[i + static_cast<size_t>(w)].inLine)) out.push_back({t, d});
        }
    }
}

// Returns its own list and leaves possibleSwaps as it was, though it does refresh swapCells_ and
// the connectors.
std::vector<GameBoard::Swap> GameBoard::DetectPossibleSwaps(bool startClick) {
    std::vector<Swap> result;
    LookAtCells();
    ShowConnectors(startClick);
    CollectSwaps(result);
    return result;
}

// Must follow changes to the grid, since possibleSwaps holds plain piece pointers that a returned
// or replaced piece would leave stale.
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

// Pieces that are no longer active get no trigger, but the list is emptied in full so that no old
// pointer stays in it.
void GameBoard::ClearSuggestedMatch() {
    for (GameObject* piece : suggestedMatch) {
        if (piece && piece->activeInHierarchy())
            if (auto* animator = piece->GetComponent<Animator>()) animator->SetTrigger("Reset");
    }
    suggestedMatch.clear();
}

// The first pass, after a second, shows no line hint; it is there to find out early whether a move
// exists and to start a reshuffle if not. The second pass, five seconds later, animates the hint.
Task GameBoard::HighlightRandomMatchAsync() {
    co_await Wait(1.0f);
    HighlightRandomMatch(false);
    // A board without a move is being reshuffled; the reshuffle starts the next hint.
    if (reshuffling_) co_return;
    co_await Wait(5.0f);  // time between suggestions
    HighlightRandomMatch(true);
}

void GameBoard::HighlightRandomMatch(bool highlight) {
    if (currentlyAwarding || reshuffling_ || stuck) return;
    ClearSuggestedMatch();
    // A line the taps can make: one of them, drawn (the silent look only draws).
    if (!highlight) {
        if (const int count = LineMoveCount(); count > 0) {
            static_cast<void>(context().random.Range(0, count));  // the pick, unshown
            return;
        }
    } else if (const std::vector<Move> moves = LineMoves(); !moves.empty()) {
        const Move& pick = moves[static_cast<size_t>(context().random.Range(0, static_cast<int>(moves.size())))];
        for (GameObject* t : pick.line) {
            suggestedMatch.push_back(t);
            if (t->activeInHierarchy())
                if (auto* animator = t->GetComponent<Animator>()) animator->SetTrigger("SuggestedMatch");
        }
        return;
    }
    // No line: a colour bomb next to a link is still a move.
    if (const auto bomb = ColorBombMove()) {
        suggestedMatch = {bomb->bomb, bomb->line.front()};
        return;
    }
    // No move at all: reshuffle (the notice shows once, however many rounds it takes).
    reshuffling_ = true;
    if (gameScene) gameScene->OpenRegenerateNotice();
    StartTask(RegenerateLevel());
}

// The list starts with the tile itself and the walks begin beside it, so it is not added twice.
// Where both lines exist only the horizontal one is returned: from x = 3 with matches at 2, 4 and
// 5 the order is 3, 2, 4, 5.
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

// Grows at most one chocolate per settle, and none if explodedChocolate is set; ApplyGravityAsync
// clears that flag after the call. The shuffle makes the chocolate that grows a random one among
// those with room.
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
            // The displaced piece is already held in n, so it can still go back to the pool once
            // the cell has been given to the chocolate.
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
    // Where the plain links stand and how they lie: the new ones fly in from there.
    std::vector<ReshuffleSource> sources;
    for (int x = 0; x < width(); ++x)
        for (int y = 0; y < height(); ++y)
            if (GameObject* old = GetTile(x, y); IsNormalCandy(old))
                sources.push_back({old->transform()->position(), old->transform()->rotation(), LinkOf(old)->color});
    bool mended = false;
    for (int round = 1;; ++round) {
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
        if (HasPossibleMove()) {
            mended = true;
            break;
        }
        if (round == kMostFruitlessReshuffles) break;
    }
    FlyIntoPlace(sources);
    reshuffling_ = false;
    if (!mended) {
        // Padlocks or blockers have left no line that links could ever make:
        // the level is lost, and extra moves could not help.
        stuck = true;
        if (gameScene) gameScene->CheckEndGame();
        co_return;
    }
    suggestedMatchTask = StartTask(HighlightRandomMatchAsync());
}

void GameBoard::FlyIntoPlace(const std::vector<ReshuffleSource>& sources) {
    // Only seen: a game nobody sees, or one played with reduced motion, shows the
    // new links in their cells at once.
    if (context().neverDrawn || context().accessibility.reducedMotion) return;
    // The new links, visited as the old ones were (one in each of their cells).
    std::vector<GameObject*> links;
    std::vector<Vec2> cells;
    for (int x = 0; x < width(); ++x)
        for (int y = 0; y < height(); ++y)
            if (GameObject* t = GetTile(x, y); IsNormalCandy(t)) {
                links.push_back(t);
                cells.push_back(tilePositions[static_cast<size_t>(x + y * width())]);
            }
    const size_t n = std::min(links.size(), sources.size());
    // Each takes the place of an old link of its colour, the last of them first,
    // so that the links cross the board; those left take the places left, in order.
    std::vector<int> from(n, -1);
    std::vector<char> taken(sources.size(), 0);
    for (int colour = 0; colour < 6; ++colour) {
        std::vector<size_t> olds;
        for (size_t i = 0; i < sources.size(); ++i)
            if (static_cast<int>(sources[i].colour) == colour) olds.push_back(i);
        for (size_t i = 0; i < n && !olds.empty(); ++i) {
            if (static_cast<int>(LinkOf(links[i])->color) != colour) continue;
            from[i] = static_cast<int>(olds.back());
            taken[olds.back()] = 1;
            olds.pop_back();
        }
    }
    size_t next = 0;
    for (size_t i = 0; i < n; ++i) {
        if (from[i] >= 0) continue;
        while (taken[next]) ++next;
        from[i] = static_cast<int>(next);
        taken[next] = 1;
    }
    auto flying = std::make_shared<int>(static_cast<int>(n));
    for (size_t i = 0; i < n; ++i) {
        GameObject* link = links[i];
        const ReshuffleSource& source = sources[static_cast<size_t>(from[i])];
        const float angle = link->transform()->rotation();
        link->transform()->SetPosition(source.position);
        link->transform()->SetRotation(source.angle);
        auto* sprite = link->GetComponent<SpriteRenderer>();
        if (sprite) sprite->sortingOrder = 2;  // above the ice while it flies
        if (auto* candy = link->GetComponent<Candy>()) {
            ShowConnector(candy->link, false);
            ShowConnector(candy->secondLink, false);
        }
        Tween::RotateZ(link, angle, kReshuffleFlight).SetEase(Ease::InOutQuad);
        fallTweens_.push_back(Tween::Move(link, cells[i], kReshuffleFlight)
                                  .SetEase(Ease::InOutQuad)
                                  .OnComplete([this, sprite, flying] {
                                      if (sprite) sprite->sortingOrder = 0;
                                      if (--*flying == 0) UpdateConnectors(false);
                                  })
                                  .id());
    }
}

void GameBoard::OnBoosterModeEnabled() {
    if (suggestedMatchTask) StopTask(suggestedMatchTask);
    ClearSuggestedMatch();
    PickForSwitch(nullptr);
}

}  // namespace Quillfen::Game::Common
