/*
 * Sorts the separately assigned pool pointers into arrays that can be indexed by enum value, and
 * gathers all pools of a component into one flat list. BuildLookups copies the fields, so a field
 * changed later is not seen through the arrays until it runs again. AllPools takes some groups
 * from those arrays and the rest from the fields, which means it also depends on BuildLookups
 * having run: before that, the array groups are still null and drop out of the result.
 */
#include "game/common/pieces/TilePool.h"

namespace Quillfen::Game::Common {

// The position in each list is the numeric value of its enum, so the order here has to follow the
// enum declarations. The four colour lists share one colour order; a new colour needs the same
// position in all of them.
void TilePool::BuildLookups() {
    candies = {blueCandyPool, greenCandyPool, orangeCandyPool, purpleCandyPool, redCandyPool, yellowCandyPool};
    horizontalStripedCandies = {blueHorizontalStripedCandyPool,   greenHorizontalStripedCandyPool,
                                orangeHorizontalStripedCandyPool, purpleHorizontalStripedCandyPool,
                                redHorizontalStripedCandyPool,    yellowHorizontalStripedCandyPool};
    verticalStripedCandies = {blueVerticalStripedCandyPool,   greenVerticalStripedCandyPool,
                              orangeVerticalStripedCandyPool, purpleVerticalStripedCandyPool,
                              redVerticalStripedCandyPool,    yellowVerticalStripedCandyPool};
    wrappedCandies = {blueWrappedCandyPool,   greenWrappedCandyPool, orangeWrappedCandyPool,
                      purpleWrappedCandyPool, redWrappedCandyPool,   yellowWrappedCandyPool};
    specialBlocks = {marshmallowPool, chocolatePool, unbreakablePool};
    collectables = {cherryPool, watermelonPool};
}

std::vector<Core::ObjectPool*> TilePool::AllPools() const {
    std::vector<Pool*> all;
    for (const auto& list : {candies, horizontalStripedCandies, verticalStripedCandies, wrappedCandies})
        all.insert(all.end(), list.begin(), list.end());
    all.push_back(colorBombCandyPool);
    for (Pool* p : {honeyPool, icePool, syrup1Pool, syrup2Pool}) all.push_back(p);
    all.insert(all.end(), specialBlocks.begin(), specialBlocks.end());
    all.insert(all.end(), collectables.begin(), collectables.end());
    for (Pool* p : {lightBgTilePool, darkBgTilePool, arrowDownPool}) all.push_back(p);
    // Unassigned pools are dropped so that callers need no null check. With every field set, 37
    // remain: 24 coloured, 1 colour bomb, 4 cell layers, 3 blockers, 2 collectables and 3
    // decorations.
    std::erase(all, nullptr);
    return all;
}

void FxPool::BuildLookups() {
    candyExplosions = {blueCandyExplosion,   greenCandyExplosion, orangeCandyExplosion,
                       purpleCandyExplosion, redCandyExplosion,   yellowCandyExplosion};
    // Position 0 is the null for None, and the last two positions share one syrup pool. AllPools
    // therefore lists the element pools from their fields, as this array would give the syrup pool
    // twice.
    elementExplosions = {nullptr, honeyExplosion, iceExplosion, syrupExplosion, syrupExplosion};
    specialBlockExplosions = {marshmallowExplosion, chocolateExplosion, nullptr};
}

std::vector<Core::ObjectPool*> FxPool::AllPools() const {
    std::vector<Pool*> all{spawnParticles};
    all.insert(all.end(), candyExplosions.begin(), candyExplosions.end());
    for (Pool* p : {horizontalStripedCandyExplosion, verticalStripedCandyExplosion, wrappedCandyExplosion,
                    colorBombExplosion, honeyExplosion, iceExplosion, syrupExplosion, marshmallowExplosion,
                    chocolateExplosion, collectableExplosion, complimentTextPool})
        all.push_back(p);
    std::erase(all, nullptr);
    return all;
}

}  // namespace Quillfen::Game::Common
