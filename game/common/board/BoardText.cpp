/*
 * Translates between a board and its text form, where a cell is a two-character token for its
 * piece and another for its layer. PieceToken, LayerToken and Print read the board. MakeLevel
 * builds a level with the holes and layers of a grid, but not its pieces; Apply puts those on a
 * board of the same size. Apply works cell by cell, through Place for the piece and SetLayer for
 * the layer, and refreshes the possible swaps at the end.
 */
#include "game/common/board/BoardText.h"

#include <sstream>

#include "core/pools/PooledObjectReturn.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/board/GameBoard.h"
#include "game/common/data/LevelRecords.h"
#include "game/common/pieces/SpecialBlock.h"
#include "game/common/pieces/StripedCandy.h"

namespace Quillfen::Game::Common::BoardText {

using namespace Engine;

namespace {

// A letter's position is used as the CandyColor number, both when printing and when placing, so
// the order here must follow that enum.
constexpr const char* kColourLetters = "BGOPRY";

int ColourOfLetter(char c) {
    for (int i = 0; i < 6; ++i)
        if (kColourLetters[i] == c) return i;
    return -1;
}

// The cast of a null record gives null, so a cell without a record is not a hole.
bool IsHole(const GameBoard& board, int x, int y) { return dynamic_cast<const HoleTile*>(board.LevelCell(x, y)); }

void ReturnPiece(GameObject* piece) {
    if (!piece) return;
    Core::ReturnToPool(piece);
}

// The layer objects of a cell follow the record's element.
void SetLayer(GameBoard& board, int index, ElementType element) {
    TilePool* pools = board.tilePool;
    struct Entry {
        ElementType type;
        std::vector<GameObject*>* list;
        Core::ObjectPool* pool;
        int order;
    };
    const Entry entries[] = {{ElementType::Honey, &board.honeys, pools->honeyPool, -1},
                             {ElementType::Ice, &board.ices, pools->icePool, 1},
                             {ElementType::Syrup1, &board.syrups1, pools->syrup1Pool, -1},
                             {ElementType::Syrup2, &board.syrups2, pools->syrup2Pool, -1}};
    // One pass both removes the old layer and adds the new one. Going from honey to ice, the honey
    // slot is returned and emptied and the ice slot filled; a cell that already has ice keeps its
    // object. None matches no entry, so it clears all four.
    for (const Entry& e : entries) {
        GameObject*& slot = (*e.list)[static_cast<size_t>(index)];
        const bool wanted = e.type == element;
        if (slot && !wanted) {
            Core::ReturnToPool(slot);
            // The slot is a reference into the board's list. Left set, it would make a later call
            // believe the layer is still there and fetch no new one.
            slot = nullptr;
        } else if (!slot && wanted && e.pool) {
            slot = e.pool->GetObject();
            slot->transform()->SetPosition(board.tilePositions[static_cast<size_t>(index)]);
            if (auto* r = slot->GetComponent<SpriteRenderer>()) r->sortingOrder = e.order;
        }
    }
}

}  // namespace

std::string LayerToken(ElementType element) {
    switch (element) {
        case ElementType::None:
            return "..";
        case ElementType::Honey:
            return "HO";
        case ElementType::Ice:
            return "IC";
        case ElementType::Syrup1:
            return "S1";
        case ElementType::Syrup2:
            return "S2";
    }
    return "..";
}

std::string PieceToken(const GameBoard& board, int x, int y) {
    const GameObject* t = board.GetTile(x, y);
    if (!t) return IsHole(board, x, y) ? "##" : "..";
    // The piece's kind first: each class is looked up only on pieces that can be of it.
    const Tile* piece = t->GetComponent<Tile>();
    // A piece without a Tile component is treated as Link, which skips the special, block and
    // collectable lookups.
    const Tile::Kind kind = piece ? piece->kind() : Tile::Kind::Link;
    const bool special = kind == Tile::Kind::Special;
    if (special && t->GetComponent<ColorBomb>()) return "**";
    if (const auto* b = kind == Tile::Kind::Block ? t->GetComponent<SpecialBlock>() : nullptr) {
        switch (b->type) {
            case SpecialBlockType::Chocolate:
                return "PL";
            case SpecialBlockType::Marshmallow:
                return "MM";
            case SpecialBlockType::Unbreakable:
                return "UB";
        }
    }
    if (const auto* c = kind == Tile::Kind::Collectable ? t->GetComponent<Collectable>() : nullptr)
        return c->type == CollectableType::Cherry ? "CH" : "WM";
    if (const auto* c = t->GetComponent<Candy>()) {
        std::string token(1, kColourLetters[static_cast<int>(c->color)]);
        // Stripes and wrapping are tested before the orientation, because these pieces are candies
        // too and would otherwise print as plain ones. A red candy striped horizontally gives
        // "Rh", a plain one with both orientations "R+".
        if (const auto* s = special ? t->GetComponent<StripedCandy>() : nullptr)
            return token + (s->direction == StripeDirection::Horizontal ? "h" : "v");
        if (special && t->GetComponent<WrappedCandy>()) return token + "w";
        switch (c->currentOrientation) {
            case Candy::Orientation::Vertical:
                return token + "|";
            case Candy::Orientation::Horizontal:
                return token + "-";
            case Candy::Orientation::Both:
                return token + "+";
        }
    }
    return "??";
}

// Writes two blocks of rows with an empty line between them, pieces first and then layers, with
// tokens separated by one space.
std::string Print(const GameBoard& board) {
    std::ostringstream out;
    const int w = board.width(), h = board.height();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) out << (x ? " " : "") << PieceToken(board, x, y);
        out << "\n";
    }
    out << "\n";
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) out << (x ? " " : "") << LayerToken(board.CellElement(x, y));
        out << "\n";
    }
    return out.str();
}

// Only "##" matters among the piece tokens here: it makes a HoleTile, anything else a plain
// LevelTile. The order of the grid is kept, so cell (x, y) lands at index x + y * width.
Level MakeLevel(const Grid& grid) {
    Level level;
    level.id = 1;
    level.width = grid.width;
    level.height = grid.height;
    level.limit = 30;
    level.score1 = 1000;
    level.score2 = 2000;
    level.score3 = 3000;
    level.availableColors = {CandyColor::Blue,   CandyColor::Green, CandyColor::Orange,
                             CandyColor::Purple, CandyColor::Red,   CandyColor::Yellow};
    for (BoosterType b : {BoosterType::Lollipop, BoosterType::Bomb, BoosterType::Switch, BoosterType::ColorBomb})
        level.availableBoosters[b] = true;
    // A goal out of reach keeps play going: a level without goals is won at the first rest.
    auto goal = std::make_unique<ReachScoreGoal>();
    goal->score = 1000000;
    level.goals.push_back(std::move(goal));
    for (size_t i = 0; i < grid.pieces.size(); ++i) {
        ElementType element = ElementType::None;
        // Layers are optional. Without them all cells get None; with them the list must be as long
        // as the pieces.
        if (!grid.layers.empty()) {
            const std::string& l = grid.layers[i];
            element = l == "HO"   ? ElementType::Honey
                      : l == "IC" ? ElementType::Ice
                      : l == "S1" ? ElementType::Syrup1
                      : l == "S2" ? ElementType::Syrup2
                                  : ElementType::None;
        }
        if (grid.pieces[i] == "##") {
            level.tiles.push_back(std::make_unique<HoleTile>(element));
        } else {
            level.tiles.push_back(std::make_unique<LevelTile>(element));
        }
    }
    return level;
}

// Replaces the piece of one cell. A bad token, a cell outside the board, "##" or a piece on a hole
// is refused before anything changes. The list of possible swaps is not refreshed here.
bool Place(GameBoard& board, int x, int y, const std::string& token) {
    if (!IsPieceToken(token) || !board.level || x < 0 || y < 0 || x >= board.width() || y >= board.height())
        return false;
    if (token == "##") return false;
    if (token != ".." && IsHole(board, x, y)) return false;
    TilePool* pools = board.tilePool;
    // The old piece goes back to its pool before its cell is cleared. Dropped without that, it
    // would stay switched on with no cell, which CheckBoardInvariants reports.
    ReturnPiece(board.GetTile(x, y));
    board.SetTile(nullptr, x, y);
    if (token == "..") return true;
    Core::ObjectPool* pool = nullptr;
    Candy::Orientation orientation = Candy::Orientation::Vertical;
    // Also worked out for tokens that have no colour, where it means nothing: "CH" gives -1 and
    // "PL" gives 3. Only the last branch below uses it.
    const int colour = ColourOfLetter(token[0]);
    if (token == "**")
        pool = pools->colorBombCandyPool;
    else if (token == "PL")
        pool = pools->chocolatePool;
    else if (token == "MM")
        pool = pools->marshmallowPool;
    else if (token == "UB")
        pool = pools->unbreakablePool;
    else if (token == "CH")
        pool = pools->cherryPool;
    else if (token == "WM")
        pool = pools->watermelonPool;
    else {
        // What is left must be a colour letter and a shape, which rests on the IsPieceToken check
        // above. "Gh" has colour index 1 and takes a horizontally striped candy from that colour's
        // pool.
        const auto c = static_cast<CandyColor>(colour);
        switch (token[1]) {
            case '|':
                pool = pools->GetCandyPool(c);
                break;
            case '-':
                pool = pools->GetCandyPool(c);
                orientation = Candy::Orientation::Horizontal;
                break;
            case '+':
                pool = pools->GetCandyPool(c);
                orientation = Candy::Orientation::Both;
                break;
            case 'h':
                pool = pools->GetStripedCandyPool(StripeDirection::Horizontal, c);
                break;
            case 'v':
                pool = pools->GetStripedCandyPool(StripeDirection::Vertical, c);
                break;
            case 'w':
                pool = pools->GetWrappedCandyPool(c);
                break;
        }
    }
    // Unlike the refusals above, this one comes after the old piece has gone, so the cell stays
    // empty.
    if (!pool) return false;
    GameObject* piece = pool->GetObject();
    if (auto* tile = piece->GetComponent<Tile>()) {
        // The piece carries its own copy of its board and cell, which has to agree with the index
        // it is stored at.
        tile->board = &board;
        tile->x = x;
        tile->y = y;
    }
    // Special candies are left out: their token's second character chose the pool, and
    // `orientation` still holds its default.
    if (auto* candy = piece->GetComponent<Candy>(); candy && board.IsNormalCandy(piece))
        candy->SetOrientation(orientation);
    piece->transform()->SetPosition(board.tilePositions[static_cast<size_t>(x + y * board.width())]);
    board.SetTile(piece, x, y);
    return true;
}

// Sizes must match first, since one index serves both grid and board. A failure further on stops
// at that cell: cells already handled keep their new content, and the swaps are not refreshed.
bool Apply(GameBoard& board, const Grid& grid, std::string& error) {
    if (grid.width != board.width() || grid.height != board.height()) {
        error = "the board is " + std::to_string(board.width()) + "x" + std::to_string(board.height()) + ", the text " +
                std::to_string(grid.width) + "x" + std::to_string(grid.height);
        return false;
    }
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x < grid.width; ++x) {
            const int i = x + y * grid.width;
            const std::string& tok = grid.pieces[static_cast<size_t>(i)];
            // Holes must agree in both directions: "##" on an ordinary cell is refused, and so is
            // any other token, even "..", on a hole.
            if ((tok == "##") != IsHole(board, x, y)) {
                error = "cell " + std::to_string(x) + "," + std::to_string(y) +
                        ": holes come from the level and cannot change";
                return false;
            }
            if (tok != "##" && !Place(board, x, y, tok)) {
                error = "cell " + std::to_string(x) + "," + std::to_string(y) + ": cannot place \"" + tok + "\"";
                return false;
            }
            // A grid without layers leaves the board's present layers alone, whereas ".." in a
            // grid with layers removes them.
            if (!grid.layers.empty()) {
                const std::string& l = grid.layers[static_cast<size_t>(i)];
                const ElementType element = l == "HO"   ? ElementType::Honey
                                            : l == "IC" ? ElementType::Ice
                                            : l == "S1" ? ElementType::Syrup1
                                            : l == "S2" ? ElementType::Syrup2
                                                        : ElementType::None;
                auto& record = board.level->tiles[static_cast<size_t>(i)];
                // A cell may have no record yet, and the element needs one to be stored in. An
                // existing record keeps its class, so a hole stays a hole.
                if (!record) record = std::make_unique<LevelTile>(element);
                record->elementType = element;
                SetLayer(board, i, element);
            }
        }
    }
    // Done once after the last cell, because the swaps depend on neighbouring pieces and a
    // half-filled board would give a wrong list.
    board.UpdatePossibleSwaps();
    return true;
}

}  // namespace Quillfen::Game::Common::BoardText
