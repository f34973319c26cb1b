/*
 * Checks a board against its own bookkeeping and describes the first mismatch, changing nothing.
 * It first walks the cells and collects the pieces in use, then collects the layer objects in use.
 * Each piece or layer pool is then compared with the matching set, so a copy must be either
 * stacked and off, or on and in use. The input lock is looked at last.
 */
#include "game/common/board/BoardInvariants.h"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_set>

#include "game/common/board/GameBoard.h"
#include "game/common/pieces/Tile.h"

namespace Quillfen::Game::Common {

using namespace Engine;

namespace {
// Turns a row-major index into a cell: index 29 at width 9 is "(2, 3)".
std::string Cell(int i, int w) { return fmt::format("({}, {})", i % w, i / w); }
}  // namespace

std::optional<std::string> CheckBoardInvariants(const GameBoard& board) {
    // Without a level or pools there is nothing to compare, which counts as no broken rule.
    if (!board.level || !board.tilePool) return std::nullopt;
    const int w = board.width();
    std::unordered_set<const GameObject*> onBoard;
    for (size_t i = 0; i < board.tiles.size(); ++i) {
        const GameObject* t = board.tiles[i];
        if (!t) continue;
        const int index = static_cast<int>(i);
        if (!onBoard.insert(t).second) return "a piece stands in two cells, one of them " + Cell(index, w);
        if (!t->activeInHierarchy()) return "the piece at " + Cell(index, w) + " is switched off";
        const auto* tile = t->GetComponent<Tile>();
        if (!tile) return "the object at " + Cell(index, w) + " is not a piece";
        if (tile->board != &board) return "the piece at " + Cell(index, w) + " belongs to another board";
        // During a fall a piece's own x and y may differ from its index, so they are compared only
        // once no fall is in flight.
        if (board.fallsInFlight() == 0 && (tile->x != index % w || tile->y != index / w))
            return "the piece at " + Cell(index, w) + " thinks it is at (" + std::to_string(tile->x) + ", " +
                   std::to_string(tile->y) + ")";
    }
    // Layers in use are exactly the ones the layer lists hold.
    std::unordered_set<const GameObject*> layers;
    for (const auto* list : {&board.honeys, &board.ices, &board.syrups1, &board.syrups2})
        for (const GameObject* l : *list)
            if (l) layers.insert(l);
    const TilePool& pools = *board.tilePool;
    std::vector<Core::ObjectPool*> piecePools,
        layerPools{pools.honeyPool, pools.icePool, pools.syrup1Pool, pools.syrup2Pool};
    // Layer pools are checked against their own set. Background and arrow copies are in neither
    // set, so they are left out, or a visible one would be reported as not on the board.
    for (auto* p : pools.AllPools()) {
        if (std::find(layerPools.begin(), layerPools.end(), p) != layerPools.end()) continue;
        if (p == pools.lightBgTilePool || p == pools.darkBgTilePool || p == pools.arrowDownPool) continue;
        piecePools.push_back(p);
    }
    auto checkPool = [&](Core::ObjectPool* pool, const std::unordered_set<const GameObject*>& inUse,
                         const char* what) -> std::optional<std::string> {
        if (!pool) return std::nullopt;
        int created = 0;
        // Copies are found as children of the pool, so a piece has to stay parented to its pool
        // while it is on the board.
        for (Transform* child : pool->transform()->children()) {
            const GameObject* g = child->gameObject();
            ++created;
            const bool stacked =
                std::find(pool->instances().begin(), pool->instances().end(), g) != pool->instances().end();
            if (stacked && g->activeSelf())
                return std::string("a ") + what + " in its pool is switched on (" + g->name + ")";
            if (!stacked && !g->activeSelf())
                return std::string("a ") + what + " is lost: off and not in its pool (" + g->name + ")";
            if (!stacked && !inUse.count(g))
                return std::string("a ") + what + " is on but not on the board (" + g->name + ")";
        }
        // Catches copies that were destroyed or moved to another parent: 12 created but 11
        // children found is a mismatch.
        if (created != pool->createdCount()) return std::string("a ") + what + " pool lost track of its copies";
        return std::nullopt;
    };
    for (auto* p : piecePools)
        if (auto broken = checkPool(p, onBoard, "piece")) return broken;
    for (auto* p : layerPools)
        if (auto broken = checkPool(p, layers, "layer")) return broken;
    // The end-of-level award keeps the input locked to its end, by design.
    if (board.gravityStepsInFlight() == 0 && board.turnsInFlight() == 0 && board.inputLocked &&
        !board.currentlyAwarding)
        return std::string("the board is at rest but input is locked");
    return std::nullopt;
}

}  // namespace Quillfen::Game::Common
