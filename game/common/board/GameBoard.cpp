/*
 * Builds the board from a level record and keeps its limit and score. LoadLevel reads the
 * configuration and goes on to ResetLevelData, which can also run alone to begin the level again.
 * The lists of pieces, positions and layers share one index, x + y * width, so the build adds an
 * entry for every cell, null where a piece or layer is absent. The steps depend on each other: the
 * pieces give the cell size, the size gives the positions, and the layers are put at those
 * positions. StartGame, EndGame and Continue then run the timed tasks around the finished board.
 */
#include "game/common/board/GameBoard.h"
#include "engine/scene/Context.h"

#include <fmt/format.h>

#include "core/data/FileUtils.h"
#include "core/sound/SoundManager.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/data/LevelRecords.h"
#include "game/common/hud/GameUi.h"
#include "game/common/pieces/SpecialBlock.h"
#include "game/common/pieces/StripedCandy.h"

namespace Quillfen::Game::Common {

using namespace Engine;

void GameBoard::Awake() {
    if (auto* sounds = Core::SoundManager::instance()) sounds->AddSounds(gameSounds);
}

// Takes back the list that Awake added, so gameSounds should stay the same in between.
void GameBoard::OnDestroy() {
    if (auto* sounds = Core::SoundManager::instance()) sounds->RemoveSounds(gameSounds);
}

void GameBoard::InitializeObjectPools() {
    for (Component* holder : {static_cast<Component*>(tilePool), static_cast<Component*>(fxPool)}) {
        if (!holder) continue;
        std::vector<Core::ObjectPool*> pools;
        holder->gameObject()->GetComponentsInChildren<Core::ObjectPool>(pools, true);
        for (Core::ObjectPool* pool : pools) pool->Initialize();
    }
}

// The configuration and endCoins are set only here; a later ResetLevelData by itself leaves both
// as they are.
void GameBoard::LoadLevel() {
    gameConfig = configurationSource
                     ? configurationSource()
                     : Core::FileUtils::LoadJsonFile<GameConfiguration>(context().assets, "game_configuration");
    endCoins = gameConfig.levelCoins;
    ResetLevelData();
}

// Only a level read by number has an id to be checked against; a record from levelSource is
// checked without one. Problems are thrown as a DataError that names the file, or just "level" for
// a levelSource.
std::unique_ptr<Level> GameBoard::ReadLevel() const {
    std::unique_ptr<Level> read;
    std::optional<int> expectedId;
    std::string file = "level";
    if (levelSource) {
        read = levelSource();
    } else {
        const int number = levelNumber;
        const std::string path = "Levels/" + std::to_string(number);
        read = std::make_unique<Level>(Core::FileUtils::LoadJsonFile<Level>(context().assets, path));
        expectedId = number;
        file = Core::FileUtils::FileName(context().assets, path);
    }
    // What the board relies on and the reader cannot see (cell count, colours,
    // boosters, star scores) is checked before anything is built.
    if (auto problems = read->CheckConsistency(expectedId); !problems.empty())
        throw Core::DataError(file, std::move(problems));
    return read;
}

// The level is read before anything else changes: if ReadLevel throws, the old record, pieces and
// score are still in place. The hint and countdown tasks are not started here; that is left to
// StartGame.
void GameBoard::ResetLevelData() {
    // A fresh record of the level.
    level = ReadLevel();
    // No hint survives a rebuild, nor a piece picked for a switch.
    if (suggestedMatchTask) StopTask(suggestedMatchTask);
    // Comes after the task is stopped, so that the task cannot light a new hint, and before the
    // pieces go back to their pools.
    ClearSuggestedMatch();
    switchPick_ = switchPress_ = nullptr;
    // Empty per-cell lists, one entry a cell.
    const size_t cells = static_cast<size_t>(std::max(0, level->width * level->height));
    tiles.clear();
    honeys.clear();
    ices.clear();
    syrups1.clear();
    syrups2.clear();
    tiles.reserve(cells);
    eligibleCollectables.clear();
    // The collectables still to drop.
    hasCollectableGoal_ = false;
    for (const auto& goal : level->goals) {
        if (auto* g = dynamic_cast<const CollectCollectableGoal*>(goal.get())) {
            // One entry for each piece wanted: a goal of 3 cherries adds three entries, and each
            // one the level already holds is taken off again below.
            for (int i = 0; i < g->amount; ++i) eligibleCollectables.push_back(g->collectableType);
            hasCollectableGoal_ = true;
        }
    }
    // The counters of a new game.
    currentlyAwarding = false;
    consecutiveCascades = 0;
    // Play counts down this copy; the limit in the level record stays as read.
    currentLimit = level->limit;
    explodedChocolate = false;
    stuck = false;
    gameState.Reset();
    // The interface shows the limit and the goals.
    if (gameUi) {
        gameUi->SetLimitType(level->limitType);
        gameUi->SetLimit(level->limit);
        gameUi->SetGoals(level->goals, true);
        gameUi->InitializeProgressBar(level->score1, level->score2, level->score3);
    }
    // Adds nothing, but makes the interface show the score as it stands after the reset.
    UpdateScore(0);
    // Everything back into the pools.
    if (tilePool)
        for (Core::ObjectPool* pool : tilePool->AllPools()) pool->Reset();
    if (fxPool)
        for (Core::ObjectPool* pool : fxPool->AllPools()) pool->Reset();
    tilePositions.clear();
    possibleSwaps.clear();
    // The pieces, row by row.
    const int w = level->width, h = level->height;
    holes_.assign(cells, 0);
    // A cell beyond the end of the level's list counts as no hole, and below it gets no piece
    // either.
    for (size_t i = 0; i < cells && i < level->tiles.size(); ++i)
        holes_[i] = dynamic_cast<const HoleTile*>(level->tiles[i].get()) != nullptr;
    const SpriteRenderer* sizer = nullptr;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t index = static_cast<size_t>(x + y * w);
            const LevelTile* record = index < level->tiles.size() ? level->tiles[index].get() : nullptr;
            GameObject* piece = CreateTileFromLevel(record, x, y);
            if (piece) {
                if (auto* sprite = piece->GetComponent<SpriteRenderer>()) sizer = sprite;
                if (auto* c =
                        IsPieceKind(piece, Tile::Kind::Collectable) ? piece->GetComponent<Collectable>() : nullptr) {
                    // Erases a single entry for each collectable on the board. With a goal of 3
                    // and 2 of them placed by the level, 1 is left to drop during play.
                    auto it = std::find(eligibleCollectables.begin(), eligibleCollectables.end(), c->type);
                    if (it != eligibleCollectables.end()) eligibleCollectables.erase(it);
                }
            }
            // Null is added too, to keep the index right. While the rows are being filled, GetTile
            // answers null for cells not reached yet, because the list is still too short for
            // them.
            tiles.push_back(piece);
        }
    }
    // The cell size is the last piece's (no piece made after it touches it).
    if (sizer) {
        // If no piece has a sprite, the cell size keeps its earlier value.
        const Rect b = sizer->bounds();
        tileW = b.w;
        tileH = b.h;
    }
    // Cell positions, background tiles and the collectables' exit arrows.
    const float totalW = tileW * static_cast<float>(w - 1);
    const float centerY = boardCenter ? boardCenter->position().y : 0.0f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The row is centred on x = 0 and the column on centerY. With 9 by 9 cells of size 1
            // and centerY 0, x runs from -4 to 4, and y from 4 in the top row down to -4 in the
            // last: rows count downwards while positions grow upwards.
            const Vec2 pos{tileW * static_cast<float>(x) - totalW / 2,
                           centerY + tileH * static_cast<float>(h - 1) / 2 - tileH * static_cast<float>(y)};
            if (GameObject* piece = tiles[static_cast<size_t>(x + y * w)]) piece->transform()->SetPosition(pos);
            // Stored before holes are skipped, so that holes have a position as well and the list
            // can be read by cell index.
            tilePositions.push_back(pos);
            if (IsHole(x, y) || !tilePool) continue;
            // Cells whose x + y is even get the dark background and the others the light one,
            // which makes a chequered board.
            Core::ObjectPool* bgPool = (x + y) % 2 == 0 ? tilePool->darkBgTilePool : tilePool->lightBgTilePool;
            if (bgPool) bgPool->GetObject()->transform()->SetPosition(pos);
            // Only the bottom row gets arrows, one cell height below it, and a hole there has been
            // skipped already.
            if (hasCollectableGoal_ && y == h - 1 && tilePool->arrowDownPool)
                tilePool->arrowDownPool->GetObject()->transform()->SetPosition({pos.x, pos.y - tileH});
        }
    }
    // Layers.
    for (int i = 0; i < w * h; ++i) {
        // A cell has one element, so at most one of the four calls gets a pool. The others get
        // null and add an empty entry, which keeps all four lists as long as the board.
        const ElementType element = CellElement(i % w, i / w);
        PlaceLayer(element == ElementType::Honey && tilePool ? tilePool->honeyPool : nullptr, i, -1, honeys);
        PlaceLayer(element == ElementType::Ice && tilePool ? tilePool->icePool : nullptr, i, 1, ices);
        PlaceLayer(element == ElementType::Syrup1 && tilePool ? tilePool->syrup1Pool : nullptr, i, -1, syrups1);
        PlaceLayer(element == ElementType::Syrup2 && tilePool ? tilePool->syrup2Pool : nullptr, i, -1, syrups2);
    }
    // The camera shows the whole width.
    if (Camera* camera = context().mainCamera) {
        // The size is half the visible height: the width to show, times the screen's height over
        // its width, halved. With totalW 8, a zoom of 1.25 and a screen of 1000 by 1500, 10 units
        // across give 10 * 1.5 * 0.5 = 7.5. totalW runs between the centres of the outer cells, so
        // the zoom has to cover their outer halves.
        camera->orthographicSize =
            totalW * gameConfig.GetZoomLevel(context().screenWidth, context().screenHeight) *
            (static_cast<float>(context().screenHeight) / static_cast<float>(context().screenWidth)) * 0.5f;
    }
    // Connectors and candidate moves.
    UpdatePossibleSwaps();
}

// Must be called in cell order, since the entry's place in the list is its cell, and only once
// tilePositions is filled.
void GameBoard::PlaceLayer(Core::ObjectPool* pool, int index, int sortingOrder, std::vector<GameObject*>& list) {
    if (!pool) {
        list.push_back(nullptr);
        return;
    }
    GameObject* layer = pool->GetObject();
    layer->transform()->SetPosition(tilePositions[static_cast<size_t>(index)]);
    if (auto* sprite = layer->GetComponent<SpriteRenderer>()) sprite->sortingOrder = sortingOrder;
    list.push_back(layer);
}

// Takes a piece from the pool that fits the record's type and tells it its cell. Setting its
// position and entering it in tiles are left to the caller. Null means an empty cell: no record, a
// plain cell or hole, a missing pool, or a value out of range.
GameObject* GameBoard::CreateTileFromLevel(const LevelTile* record, int x, int y) {
    if (!record || !tilePool) return nullptr;
    GameObject* piece = nullptr;
    if (auto* candy = dynamic_cast<const CandyTile*>(record)) {
        // A random link is left wholly to CreateTile, and the steps at the end of this method are
        // not run for it.
        if (candy->type == CandyType::RandomCandy) return CreateTile(x, y, false);
        const int colour = static_cast<int>(candy->type);
        // The number comes from level data, so it is checked before it is cast to a colour and
        // used to choose a pool.
        if (colour < 0 || colour > 5) return nullptr;
        Core::ObjectPool* pool = tilePool->GetCandyPool(static_cast<CandyColor>(colour));
        if (!pool) return nullptr;
        piece = pool->GetObject();
        if (auto* c = piece->GetComponent<Candy>())
            c->SetOrientation(candy->rotate ? Candy::Orientation::Horizontal : Candy::Orientation::Vertical);
    } else if (auto* special = dynamic_cast<const SpecialCandyTile*>(record)) {
        const int t = static_cast<int>(special->type);
        Core::ObjectPool* pool = nullptr;
        if (t >= 0 && t <= 6) {
            pool = tilePool->GetStripedCandyPool(StripeDirection::Horizontal, static_cast<CandyColor>(t % 6));
        } else if (t == 7) {
            pool = tilePool->GetStripedCandyPool(StripeDirection::Vertical, static_cast<CandyColor>(t % 6));
        } else if (t == 8) {
            pool = tilePool->GetWrappedCandyPool(static_cast<CandyColor>(t % 6));
        } else if (t >= 9) {
            pool = tilePool->colorBombCandyPool;
        }
        if (!pool) return nullptr;
        piece = pool->GetObject();
    } else if (auto* block = dynamic_cast<const SpecialBlockTile*>(record)) {
        const int t = static_cast<int>(block->type);
        // The range is tested first, so GetSpecialBlockPool is not called for a type outside 0 to
        // 2.
        if (t < 0 || t > 2 || !tilePool->GetSpecialBlockPool(block->type)) return nullptr;
        piece = tilePool->GetSpecialBlockPool(block->type)->GetObject();
    } else if (auto* collectable = dynamic_cast<const CollectableTile*>(record)) {
        const int t = static_cast<int>(collectable->type);
        if (t < 0 || t > 1 || !tilePool->GetCollectablePool(collectable->type)) return nullptr;
        piece = tilePool->GetCollectablePool(collectable->type)->GetObject();
    } else {
        return nullptr;  // a plain cell or a hole
    }
    // Pooled pieces are used again, so the board and cell of an earlier use have to be
    // overwritten.
    if (auto* tile = piece->GetComponent<Tile>()) {
        tile->board = this;
        tile->x = x;
        tile->y = y;
    }
    return piece;
}

// Needs a loaded level: without one no countdown starts. A level limited by moves has no countdown
// either, but the hint task starts in both cases.
void GameBoard::StartGame() {
    if (level && level->limitType == LimitType::Time) countdownTask = StartTask(StartCountdown());
    suggestedMatchTask = StartTask(HighlightRandomMatchAsync());
}

void GameBoard::EndGame() {
    if (countdownTask) StopTask(countdownTask);
}

// The extra amount replaces what was left of the limit instead of adding to it.
void GameBoard::Continue() {
    if (!level) return;
    if (level->limitType == LimitType::Moves) {
        currentLimit = gameConfig.numExtraMoves;
        if (gameUi) gameUi->SetLimit(currentLimit);
    } else {
        currentLimit = gameConfig.numExtraTime;
        if (gameUi) gameUi->SetLimit(currentLimit);
        // StartCountdown returns once it reaches zero, so more time needs a new task.
        countdownTask = StartTask(StartCountdown());
    }
}

// Takes off a second first and waits afterwards. From a limit of 3 it shows 2 at once, then 1,
// then 0, each for a second, and calls CheckEndGame 3 seconds after the start. The limit is read
// anew on each round, so a change made elsewhere counts from the next one.
Task GameBoard::StartCountdown() {
    while (true) {
        if (currentLimit <= 0) {
            if (gameScene) gameScene->CheckEndGame();
            co_return;
        }
        currentLimit -= 1;
        UpdateLimitText();
        co_await Wait(1.0f);
    }
}

void GameBoard::UpdateLimitText() {
    if (!level || !gameUi) return;
    if (level->limitType == LimitType::Time) {
        const int seconds = std::max(0, currentLimit);
        // Minutes and seconds with two digits each: 125 gives "02:05". A limit below zero is shown
        // as "00:00".
        gameUi->SetLimit(fmt::format("{:02}:{:02}", (seconds / 60) % 60, seconds % 60));
    } else {
        gameUi->SetLimit(currentLimit);
    }
}

// Takes the points to add, not the new total; the score is kept even when there is no interface to
// show it.
void GameBoard::UpdateScore(int score) {
    gameState.score += score;
    if (gameUi) {
        gameUi->SetScore(gameState.score);
        gameUi->SetProgressBar(gameState.score);
    }
}

}  // namespace Quillfen::Game::Common
