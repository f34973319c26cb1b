// Explosions: pieces, what their blasts reach, layers, blockers, collectables,
// and new pieces put into cells.
#include <algorithm>

#include "core/pools/PooledObjectReturn.h"
#include "core/sound/SoundManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/board/GameBoard.h"
#include "game/common/hud/GameUi.h"
#include "game/common/hud/ScoreFloats.h"
#include "game/common/pieces/SpecialBlock.h"
#include "game/common/pieces/StripedCandy.h"

namespace Quillfen::Game::Common {

using namespace Engine;

namespace {
// Link pieces break out of the switch to the final return, so NormalCandy is also the answer for a
// kind the switch does not list.
TileScoreType ScoreKind(const Tile& piece) {
    switch (piece.kind()) {
        case Tile::Kind::Special:
            return TileScoreType::SpecialCandy;
        case Tile::Kind::Block:
            return TileScoreType::SpecialBlock;
        case Tile::Kind::Collectable:
            return TileScoreType::Collectable;
        case Tile::Kind::Link:
            break;
    }
    return TileScoreType::NormalCandy;
}
// The piece must not be null. One without a Tile component still scores, at the configuration's
// default value.
int ScoreOf(const GameConfiguration& config, const GameObject* piece) {
    const Tile* t = piece->GetComponent<Tile>();
    if (!t) return config.defaultTileScore;
    return config.GetTileScore(ScoreKind(*t));
}
}  // namespace

// Searches by pointer, so it also answers whether a piece is still on the board. A piece whose
// cell was emptied gives -1, and the explosion code relies on that to count each piece once.
int GameBoard::IndexOf(const GameObject* tile) const {
    // Emptied cells hold nullptr, so without this test a null argument would match the first empty
    // cell and return its index.
    if (!tile) return -1;
    auto it = std::find(tiles.begin(), tiles.end(), tile);
    return it == tiles.end() ? -1 : static_cast<int>(it - tiles.begin());
}

// The float takes the colour of the piece's Candy, or -1 when no piece is passed or it has no
// Candy. An index outside the board shows nothing.
void GameBoard::ShowPoints(int points, int index, const GameObject* piece) {
    if (!scoreFloats || index < 0 || index >= static_cast<int>(tilePositions.size())) return;
    const Candy* link = piece ? piece->GetComponent<Candy>() : nullptr;
    scoreFloats->Add(points, tilePositions[static_cast<size_t>(index)], tileW,
                     link ? static_cast<int>(link->color) : -1);
}

void GameBoard::PlaySound(const std::string& name) const { Core::SoundManager::Play(name); }

void GameBoard::ReturnToPool(GameObject* obj) const { Core::ReturnToPool(obj); }

bool GameBoard::AnyChocolateLeft() const {
    for (GameObject* t : tiles)
        if (IsPieceKind(t, Tile::Kind::Block) && t->GetComponent<Chocolate>()) return true;
    return false;
}

// Collects the whole chain depth first: a piece explodes, and each destructable piece it reached
// and that is not yet listed explodes in turn. The destructable test covers reached pieces only,
// not the one the chain starts from. Nothing leaves the board here; ExplodeChain does that from
// the finished list.
void GameBoard::ExplodeTileRecursive(GameObject* tile, std::vector<GameObject*>& explodedTiles) {
    if (!tile) return;
    auto* t = tile->GetComponent<Tile>();
    if (!t) return;
    const std::vector<GameObject*> reached = t->Explode();
    explodedTiles.push_back(tile);
    for (GameObject* r : reached) {
        if (!r) continue;
        auto* rt = r->GetComponent<Tile>();
        if (!rt || !rt->destructable) continue;
        // Ends the recursion when two specials reach each other. With A reaching B and B reaching
        // A, A is already listed when B's reach is walked, so it does not explode again.
        if (std::find(explodedTiles.begin(), explodedTiles.end(), r) != explodedTiles.end()) continue;
        explodedTiles.push_back(r);
        ExplodeTileRecursive(r, explodedTiles);
    }
}

void GameBoard::ExplodeTile(GameObject* tile, bool didAnySpecialCandyExplode) {
    ExplodeChain(tile, true, didAnySpecialCandyExplode);
}

// The bomb booster's chain: the destroyed pieces raise no counters of their own
// (their layers and blockers still count), and the blockers beside it are hit.
void GameBoard::ExplodeTileViaBooster(GameObject* tile) { ExplodeChain(tile, false, false); }

// Works in two phases: first the full list of pieces is gathered on an unchanged board, then each
// is scored and removed. Removing during the gathering would change what later blasts can reach.
void GameBoard::ExplodeChain(GameObject* tile, bool countPieces, bool didAnySpecialCandyExplode) {
    std::vector<GameObject*> explodedTiles;
    ExplodeTileRecursive(tile, explodedTiles);
    int total = 0;
    for (GameObject* e : explodedTiles) {
        const int i = IndexOf(e);
        // An entry whose cell is already empty is not scored again. That happens to a blocker in
        // the list that an earlier entry destroyed as its neighbour, and to a piece listed twice.
        if (i >= 0) {
            if (clearedCells && static_cast<size_t>(i) < clearedCells->size())
                ++(*clearedCells)[static_cast<size_t>(i)];
            auto* t = e->GetComponent<Tile>();
            // The Tile needs no null test, because ExplodeTileRecursive lists no object without
            // one.
            t->ShowExplosionFx(fxPool);
            if (countPieces) t->UpdateGameState(gameState);
            const int score = ScoreOf(gameConfig, e);
            total += score;
            ShowPoints(score, i, e);
            DestroyElements(e);
            // The cell is emptied before the blockers step, so a blocker reached by
            // the blast is counted once, not a second time as its own neighbour.
            tiles[static_cast<size_t>(i)] = nullptr;
            DestroySpecialBlocks(e, didAnySpecialCandyExplode);
            // The flag spares the blockers beside the blast, not the padlock the blast
            // destroyed: it still counts as a padlock gone (no spreading at the next
            // rest) and may have been the last one.
            if (didAnySpecialCandyExplode && IsPieceKind(e, Tile::Kind::Block)) {
                DestroySpecialBlocksInternal(e);
                if (!gameState.destroyedAllChocolates && !AnyChocolateLeft()) gameState.destroyedAllChocolates = true;
            }
            // Goes last, since the steps above still read the piece's components and its x and y.
            ReturnToPool(e);
        }
        PlaySound("CandyMatch");
    }
    // Covers the pieces themselves only; layers and neighbouring blockers have added their own
    // scores by now. The goals are refreshed after it, once per chain, when the counters are
    // final.
    UpdateScore(total);
    if (gameUi) gameUi->UpdateGoals(gameState);
}

// Removes one piece without calling its Explode, so nothing it could reach goes with it and the
// blockers beside it stay. Collectables, indestructible pieces and pieces off the board are left
// alone.
void GameBoard::ExplodeTileNonRecursive(GameObject* tile) {
    if (!tile || tile->GetComponent<Collectable>()) return;
    auto* t = tile->GetComponent<Tile>();
    if (t && !t->destructable) return;
    const int i = IndexOf(tile);
    if (i < 0) return;
    if (clearedCells && static_cast<size_t>(i) < clearedCells->size()) ++(*clearedCells)[static_cast<size_t>(i)];
    if (t) {
        t->ShowExplosionFx(fxPool);
        t->UpdateGameState(gameState);
    }
    const int score = ScoreOf(gameConfig, tile);
    UpdateScore(score);
    ShowPoints(score, i, tile);
    DestroyElements(tile);
    tiles[static_cast<size_t>(i)] = nullptr;
    ReturnToPool(tile);
    if (!gameState.destroyedAllChocolates && !AnyChocolateLeft()) gameState.destroyedAllChocolates = true;
    if (gameUi) gameUi->UpdateGoals(gameState);
    PlaySound("CandyMatch");
}

void GameBoard::ExplodeGeneratedTiles(std::vector<GameObject*> genTiles) {
    StartTask(ExplodeGeneratedTilesAsync(std::move(genTiles)));
}

// Takes the list by value so that the coroutine owns it across the wait; a reference to the
// caller's vector could dangle. Gravity starts once, after the last blast, so no piece falls
// between them.
Task GameBoard::ExplodeGeneratedTilesAsync(std::vector<GameObject*> genTiles) {
    co_await Wait(1.5f);
    for (GameObject* t : genTiles) ExplodeTile(t, false);
    StartTask(ApplyGravityAsync(0.5f));
}

void GameBoard::DestroyElements(GameObject* tile) {
    auto* t = tile ? tile->GetComponent<Tile>() : nullptr;
    if (!t || !level) return;
    // The layer is found from the tile's own x and y, not from its place in tiles, so both must
    // still be right. In a level 9 wide, x 4 and y 2 give 4 + 2 * 9 = 22.
    const int i = t->x + t->y * level->width;
    if (i < 0 || i >= static_cast<int>(level->tiles.size())) return;
    auto& record = level->tiles[static_cast<size_t>(i)];
    if (!record) return;
    const auto index = static_cast<size_t>(i);
    // The kind is passed in because the record has already moved on to the next layer when this
    // runs; reading it there would count the wrong one.
    auto layerStep = [&](ElementType kind) {
        gameState.AddElement(kind);
        UpdateScore(gameConfig.GetElementScore(kind));
        ShowPoints(gameConfig.GetElementScore(kind), i);
        if (fxPool)
            if (Core::ObjectPool* pool = fxPool->GetElementExplosion(kind))
                pool->GetObject()->transform()->SetPosition(tilePositions[index]);
    };
    // One call takes off at most one layer. Syrup2 becomes Syrup1, so such a cell needs two hits
    // and each counts under its own kind.
    switch (record->elementType) {
        case ElementType::Honey:
            ReturnToPool(honeys[index]);
            record->elementType = ElementType::None;
            honeys[index] = nullptr;
            layerStep(ElementType::Honey);
            PlaySound("Honey");
            break;
        case ElementType::Syrup1:
            ReturnToPool(syrups1[index]);
            record->elementType = ElementType::None;
            syrups1[index] = nullptr;
            layerStep(ElementType::Syrup1);
            PlaySound("Syrup");
            break;
        case ElementType::Syrup2: {
            GameObject* thinner = tilePool && tilePool->syrup1Pool ? tilePool->syrup1Pool->GetObject() : nullptr;
            if (thinner) {
                thinner->transform()->SetPosition(tilePositions[index]);
                // Pieces rest at order 0, so -1 draws the syrup beneath them.
                if (auto* r = thinner->GetComponent<SpriteRenderer>()) r->sortingOrder = -1;
            }
            ReturnToPool(syrups2[index]);
            record->elementType = ElementType::Syrup1;
            syrups2[index] = nullptr;
            syrups1[index] = thinner;
            layerStep(ElementType::Syrup2);
            PlaySound("Syrup");
            break;
        }
        case ElementType::Ice:
            ReturnToPool(ices[index]);
            record->elementType = ElementType::None;
            ices[index] = nullptr;
            layerStep(ElementType::Ice);
            PlaySound("Ice");
            break;
        case ElementType::None:
            break;
    }
}

// Hits the four orthogonal neighbours and then the piece itself. The neighbours are all looked up
// before the first is destroyed. With the flag set nothing happens here, and ExplodeChain handles
// an exploded blocker itself.
void GameBoard::DestroySpecialBlocks(GameObject* tile, bool didAnySpecialCandyExplode) {
    if (didAnySpecialCandyExplode || !tile) return;
    auto* t = tile->GetComponent<Tile>();
    if (!t) return;
    for (GameObject* n :
         {GetTile(t->x - 1, t->y), GetTile(t->x + 1, t->y), GetTile(t->x, t->y + 1), GetTile(t->x, t->y - 1)})
        if (n) DestroySpecialBlocksInternal(n);
    DestroySpecialBlocksInternal(tile);
    if (!gameState.destroyedAllChocolates && !AnyChocolateLeft()) gameState.destroyedAllChocolates = true;
}

// Counts and removes a blocker only while it still has a cell. One already taken off by
// ExplodeChain skips that part but still reaches the check below, which records that a chocolate
// went.
void GameBoard::DestroySpecialBlocksInternal(GameObject* tile) {
    auto* block = IsPieceKind(tile, Tile::Kind::Block) ? tile->GetComponent<SpecialBlock>() : nullptr;
    if (!block || !block->destructable) return;
    if (const int i = IndexOf(tile); i >= 0) {
        gameState.AddSpecialBlock(block->type);
        const int score = ScoreOf(gameConfig, tile);
        UpdateScore(score);
        ShowPoints(score, i);
        if (fxPool)
            if (Core::ObjectPool* pool = fxPool->GetSpecialBlockExplosion(block->type))
                pool->GetObject()->transform()->SetPosition(tile->transform()->position());
        ReturnToPool(tile);
        tiles[static_cast<size_t>(i)] = nullptr;
    }
    if (tile->GetComponent<Chocolate>()) {
        explodedChocolate = true;
        PlaySound("Chocolate");
    } else if (tile->GetComponent<Marshmallow>()) {
        PlaySound("Marshmallow");
    }
}

// Takes at most one collectable per column in a call, and returns whether any was taken. A second
// one above it has to wait for another call.
bool GameBoard::CheckCollectables() {
    std::vector<GameObject*> collected;
    const int w = width(), h = height();
    for (int x = 0; x < w; ++x) {
        for (int y = h - 1; y >= 0; --y) {
            GameObject* t = GetTile(x, y);
            // Empty cells and unbreakable blocks are looked through. Going from the last row
            // towards row 0, unbreakable, empty, collectable yields the collectable, while
            // unbreakable, candy, collectable stops at the candy.
            if (!t || (IsPieceKind(t, Tile::Kind::Block) && t->GetComponent<Unbreakable>())) continue;
            if (IsPieceKind(t, Tile::Kind::Collectable)) {
                SetTile(nullptr, x, y);
                collected.push_back(t);
            }
            break;
        }
    }
    if (collected.empty()) return false;
    for (GameObject* piece : collected) {
        auto* c = piece->GetComponent<Collectable>();
        gameState.AddCollectable(c->type);
        UpdateScore(ScoreOf(gameConfig, piece));
        // The cell is already empty, so the points are placed by the piece's own position instead
        // of a cell index.
        if (scoreFloats) scoreFloats->Add(ScoreOf(gameConfig, piece), piece->transform()->position(), tileW);
        if (fxPool && fxPool->collectableExplosion)
            fxPool->collectableExplosion->GetObject()->transform()->SetPosition(piece->transform()->position());
        PlaySound("Collectable");
        // The returned pieces are dropped, so a collected piece starts no chain.
        c->Explode();
        ReturnToPool(piece);
    }
    if (gameUi) gameUi->UpdateGoals(gameState);
    return true;
}

// Overwrites the cell without returning its occupant to a pool, so the caller must do that first,
// as the end-of-level award does. A null pool or a cell outside the board gives nullptr and
// changes nothing.
GameObject* GameBoard::PutInCell(Core::ObjectPool* pool, int x, int y) {
    if (!pool || x < 0 || y < 0 || x >= width() || y >= height()) return nullptr;
    GameObject* piece = pool->GetObject();
    if (auto* t = piece->GetComponent<Tile>()) {
        t->board = this;
        t->x = x;
        t->y = y;
    }
    const Vec2 pos = tilePositions[static_cast<size_t>(x + y * width())];
    piece->transform()->SetPosition(pos);
    tiles[static_cast<size_t>(x + y * width())] = piece;
    CreateSpawnParticles(pos);
    return piece;
}

// This and the creators below need tilePool to be set; a missing pool for the requested piece is
// handled by PutInCell, which returns nullptr.
GameObject* GameBoard::CreateHorizontalStripedTile(int x, int y, CandyColor color) {
    return PutInCell(tilePool->GetStripedCandyPool(StripeDirection::Horizontal, color), x, y);
}
GameObject* GameBoard::CreateVerticalStripedTile(int x, int y, CandyColor color) {
    return PutInCell(tilePool->GetStripedCandyPool(StripeDirection::Vertical, color), x, y);
}
GameObject* GameBoard::CreateWrappedTile(int x, int y, CandyColor color) {
    return PutInCell(tilePool->GetWrappedCandyPool(color), x, y);
}
GameObject* GameBoard::CreateColorBomb(int x, int y) { return PutInCell(tilePool->colorBombCandyPool, x, y); }
GameObject* GameBoard::CreateChocolate(int x, int y) { return PutInCell(tilePool->chocolatePool, x, y); }

void GameBoard::CreateSpawnParticles(Vec2 position) {
    if (!fxPool || !fxPool->spawnParticles) return;
    GameObject* fx = fxPool->spawnParticles->GetObject();
    fx->transform()->SetPosition(position);
    std::vector<ParticleSystem*> systems;
    fx->GetComponentsInChildren<ParticleSystem>(systems);
    // The effect comes from a pool and may have run before, so each particle system under it is
    // started explicitly.
    for (ParticleSystem* ps : systems) ps->Play();
}

}  // namespace Quillfen::Game::Common
