#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "game/common/board/BoosterButton.h"
#include "game/common/board/Combo.h"
#include "game/common/board/GameBoardHost.h"
#include "game/common/board/Match.h"
#include "game/common/data/ComplimentType.h"
#include "game/common/data/Enums.h"
#include "game/common/data/GameConfiguration.h"
#include "game/common/data/Level.h"
#include "game/common/data/LevelTile.h"
#include "game/common/data/goals/GameState.h"
#include "game/common/pieces/Candy.h"
#include "game/common/pieces/TilePool.h"

namespace Quillfen::Game::Common {

class GameUi;
class ScoreFloats;

// The board of the level being played: the grid of pieces, the layers under
// them, the cell positions, the limit and every timed task that animates the
// board. Split by subject over GameBoard*.cpp.
class GameBoard : public Engine::Behaviour, public BoardCells {
public:
    enum class SwapDirection : int32_t { Horizontal = 0, Vertical = 1 };
    struct Swap {
        Engine::GameObject* tileA = nullptr;
        Engine::GameObject* tileB = nullptr;
    };

    // Set by the scene.
    GameBoardHost* gameScene = nullptr;
    GameUi* gameUi = nullptr;
    ScoreFloats* scoreFloats = nullptr;  // the points floating up from explosions, if shown
    TilePool* tilePool = nullptr;
    FxPool* fxPool = nullptr;
    Engine::Transform* boardCenter = nullptr;
    std::vector<std::string> gameSounds;

    std::unique_ptr<Level> level;
    GameState gameState;
    int currentLimit = 0;
    std::vector<Engine::GameObject*> tiles;
    std::vector<Engine::GameObject*> honeys, ices, syrups1, syrups2;
    std::vector<Engine::Vec2> tilePositions;
    bool drag = false;
    Engine::GameObject* selectedTile = nullptr;
    std::vector<Swap> possibleSwaps;
    float tileW = 0.0f, tileH = 0.0f;
    Engine::GameObject* lastSelectedTile = nullptr;
    int lastSelectedTileX = 0, lastSelectedTileY = 0;
    CandyColor lastSelectedCandyColor = CandyColor::Blue;
    Engine::GameObject* lastOtherSelectedTile = nullptr;
    int lastOtherSelectedTileX = 0, lastOtherSelectedTileY = 0;
    CandyColor lastOtherSelectedCandyColor = CandyColor::Blue;
    GameConfiguration gameConfig;
    int endCoins = 0;
    std::vector<Engine::GameObject*> suggestedMatch;
    Engine::TaskHandle suggestedMatchTask;
    Engine::TaskHandle countdownTask;
    bool currentlyAwarding = false;
    bool inputLocked = false;
    std::vector<CollectableType> eligibleCollectables;
    bool explodedChocolate = false;
    // Ten reshuffles in a row left the board without a move: the game is lost.
    bool stuck = false;
    SwapDirection swapDirection = SwapDirection::Horizontal;
    HorizontalMatchDetector horizontalMatchDetector;
    VerticalMatchDetector verticalMatchDetector;
    LshapedMatchDetectorChains lShapedMatchDetectorChains;
    int consecutiveCascades = 0;
    // A tool's tally (null in play): the pieces exploded in each cell, by cell index.
    std::vector<uint32_t>* clearedCells = nullptr;
    ComboDetector comboDetector;

    // Where ResetLevelData reads the level from. By default "Levels/" and the
    // number the player chose; tools point it at a file of their own. Each
    // call must return a freshly read record.
    std::function<std::unique_ptr<Level>()> levelSource;
    // Where LoadLevel reads the configuration from: by default "game_configuration";
    // a tool playing many games gives copies of one reading. Each call must return a
    // fresh record equal to the file's.
    std::function<GameConfiguration()> configurationSource;
    // The level the scene asks for ("Levels/" and this number).
    int levelNumber = 1;
    // While set, a tap (or a key) reaches only the cells it allows (a lesson
    // that waits for one chosen link); other taps are ignored.
    std::function<bool(int cell)> tapAllowed;

    void Awake() override;
    void OnDestroy() override;

    void InitializeObjectPools();
    void LoadLevel();
    void ResetLevelData();
    void StartGame();
    void EndGame();
    void Continue();
    Engine::Task StartCountdown();
    void UpdateLimitText();
    void UpdateScore(int score);

    // Null off the board (the rules' hot loops call these millions of times).
    Engine::GameObject* GetTile(int x, int y) const final {
        if (!level || x < 0 || y < 0 || x >= level->width || y >= level->height) return nullptr;
        const size_t index = static_cast<size_t>(x + y * level->width);
        return index < tiles.size() ? tiles[index] : nullptr;
    }
    void SetTile(Engine::GameObject* tile, int x, int y) {
        if (!level || x < 0 || y < 0 || x >= level->width || y >= level->height) return;
        const size_t index = static_cast<size_t>(x + y * level->width);
        if (index < tiles.size()) tiles[index] = tile;
    }
    int width() const final { return level ? level->width : 0; }
    int height() const final { return level ? level->height : 0; }
    Engine::GameObject* CreateTileFromLevel(const LevelTile* record, int x, int y);
    // A plain link: a link, not striped or wrapped.
    static bool IsNormalCandy(const Engine::GameObject* tile) {
        const Candy* c = tile ? tile->GetComponent<Candy>() : nullptr;
        return c && !c->isSpecial();
    }
    // A striped or wrapped link or a colour bomb (a piece is of one kind).
    static bool IsSpecialCandy(const Engine::GameObject* tile) {
        const Tile* t = tile ? tile->GetComponent<Tile>() : nullptr;
        return t && t->isSpecial();
    }
    bool CurrentlyAwarding() const { return currentlyAwarding; }

    // Random pieces.
    Engine::GameObject* CreateTile(int x, int y, bool runtime);
    static bool DoubleChainCheck(const Candy* chain, const Engine::GameObject* leftTile,
                                 const Engine::GameObject* topTile, const Engine::GameObject* rightTile,
                                 const Engine::GameObject* bottomTile);
    CandyColor GetRandomCandyColor();

    // Possible moves, connectors and hints. DetectPossibleSwaps shows the
    // connectors between joined links (none on the selected link when
    // startClick) and returns the swaps that make a line of three.
    std::vector<Swap> DetectPossibleSwaps(bool startClick);
    // The same into possibleSwaps (DetectPossibleSwaps(false) kept there).
    void UpdatePossibleSwaps();
    // The connectors alone, for callers that have no use for the swaps.
    void UpdateConnectors(bool startClick);
    bool HasMatch(int x, int y) const { return HasHorizontalMatch(x, y) || HasVerticalMatch(x, y); }
    bool HasHorizontalMatch(int x, int y) const;
    bool HasVerticalMatch(int x, int y) const;
    void ClearSuggestedMatch();

    // A move of the board at rest: taps that really make a match. What the hint
    // shows and what decides a reshuffle (none left) are these moves.
    //  - A line move: a line of three of one colour (a row, a column, or the
    //    corner of a double link with a link on each arm) whose links each lie
    //    along it or are plain links off the ice that a tap turns to it. `turns`
    //    are the links to tap (those lying across); a line lying complete
    //    already needs one tap on any other such link, which is its turn. The
    //    match search, run with the turns made, must find the line: that is the
    //    test, so a move is what the detectors say it is.
    //  - A colour bomb off the ice with a link beside it: a tap fires it.
    struct Move {
        std::vector<Engine::GameObject*> line;   // what the hint shows: the first turn (or the line's first link) first
        std::vector<Engine::GameObject*> turns;  // the links to tap
        Engine::GameObject* bomb = nullptr;      // a colour bomb's move: the bomb, and its link in `line`
    };
    // Every line move, in the order of the lines' first cells (rows, then
    // columns, then corners at each cell). The board is left as it was found.
    std::vector<Move> LineMoves() const;
    // How many LineMoves() holds, without building them.
    int LineMoveCount() const;
    // The first colour bomb (columns from the left, rows from the top) off the
    // ice with a link beside it (left, right, above, below).
    std::optional<Move> ColorBombMove() const;
    bool HasPossibleMove() const;

    // Player input and turning links.
    void HandleInput();
    // A tap (or a key on the focused cell) on a piece: a plain link turns, a special fires.
    void PressPiece(Engine::GameObject* piece);
    void RotateCandy(Candy* selectedCandy);
    void PerformMove();

    // Match resolution. FindMatches is the search alone: corners first, then the
    // rows and columns that share no piece with the first kind found.
    std::vector<Match> FindMatches() const;
    bool HandleMatches(bool isPlayerMatch);
    // Input open and nothing settling: a tap now is taken as the player's.
    bool AtRest() const {
        return !inputLocked && gravityStepsInFlight() == 0 && turnsInFlight() == 0 && fallsInFlight() == 0;
    }

    // Explosion and destruction.
    void ExplodeTile(Engine::GameObject* tile, bool didAnySpecialCandyExplode);
    void ExplodeTileViaBooster(Engine::GameObject* tile);
    void ExplodeTileNonRecursive(Engine::GameObject* tile);
    void ExplodeTileRecursive(Engine::GameObject* tile, std::vector<Engine::GameObject*>& explodedTiles);
    void ExplodeGeneratedTiles(std::vector<Engine::GameObject*> genTiles);
    Engine::Task ExplodeGeneratedTilesAsync(std::vector<Engine::GameObject*> genTiles);
    void DestroyElements(Engine::GameObject* tile);
    void DestroySpecialBlocks(Engine::GameObject* tile, bool didAnySpecialCandyExplode);
    void DestroySpecialBlocksInternal(Engine::GameObject* tile);
    bool CheckCollectables();
    Engine::GameObject* CreateHorizontalStripedTile(int x, int y, CandyColor color);
    Engine::GameObject* CreateVerticalStripedTile(int x, int y, CandyColor color);
    Engine::GameObject* CreateWrappedTile(int x, int y, CandyColor color);
    Engine::GameObject* CreateColorBomb(int x, int y);
    Engine::GameObject* CreateChocolate(int x, int y);
    void CreateSpawnParticles(Engine::Vec2 position);

    // Gravity and refill.
    void ApplyGravity();
    Engine::Task ApplyGravityAsync(float delay);
    void ApplyGravityInternal();
    // The cells of a level that no refill ever reaches, row-major: those under a block that
    // nothing breaks (an unbreakable block), with nothing between but holes and other cells,
    // since a fixed piece stops both the fall and the refill of its column. A piece placed
    // there by the file can be played, but once it is gone the cell stays empty for good.
    // Holes and the unbreakable blocks themselves are not listed.
    static std::vector<int> CellsRefillNeverReaches(const Level& level);
    // Fall tweens still running (the grid and Tile.y are already up to date).
    int fallsInFlight() const { return CountRunning(fallTweens_); }
    int gravityStepsInFlight() const { return gravityStepsInFlight_; }
    int turnsInFlight() const { return CountRunning(turnTweens_); }

    // Hints, padlocks and reshuffle.
    Engine::Task HighlightRandomMatchAsync();
    void HighlightRandomMatch(bool highlight);
    std::vector<Engine::GameObject*> GetTilesToHighlight(Engine::GameObject* tile, int x, int y) const;
    void ExpandChocolate();
    // Booster mode of the scene: the hint stops while the player picks a cell.
    void OnBoosterModeEnabled();
    // Booster mode ended: a board left at rest gets its hint (and with it the
    // check for a board without moves) back.
    void OnBoosterModeDisabled();
    // Each frame of booster mode: the pick of a blast booster, or the switch: a drag
    // from a piece onto a neighbour, or two taps (the first picks a piece and lights
    // it, the second, on a neighbour, switches the two; on the picked piece again it
    // lets it go, on any other piece it picks that one instead).
    void HandleBoosterInput(BoosterButton* button);
    void HandleSwitchBoosterInput(BoosterButton* button);
    // The piece the first tap of a switch picked, or null.
    Engine::GameObject* switchPick() const { return switchPick_; }
    // One booster of the button's kind is spent ("num_boosters_K", never below 0)
    // and the button shows the new stock.
    void ConsumeBooster(BoosterButton* button);
    // The piece under the pointer (tag "Tile"), or null.
    Engine::GameObject* PieceUnderPointer();
    // The pick of a blast booster on a piece of the board (what a press in
    // booster mode does once it has found the piece): an unbreakable block or a
    // collectable is ignored (false; the mode stays on); otherwise the booster
    // acts, is spent and the board settles, and the mode ends.
    bool PickForBooster(BoosterButton* button, Engine::GameObject* piece);
    // A blast booster's effect on a piece: false (and nothing done) for an
    // unbreakable block, a collectable or the switch.
    bool UseBlastBooster(BoosterType type, Engine::GameObject* piece);
    // The switch booster exchanging two orthogonal neighbours (what the drag does
    // once the pointer reaches the neighbour): the pieces swap cells at once and
    // slide in 0.25 s; when the slide ends the mode ends, the matches are
    // resolved as the player's and the booster is spent. False when the two are
    // not neighbours in a row or a column.
    bool SwitchWithBooster(BoosterButton* button, Engine::GameObject* dragged, Engine::GameObject* other);

    // The end-of-level award of a won level with moves left; it opens the win
    // popup through the host when it ends.
    void AwardSpecialCandies() { StartTask(AwardSpecialCandiesAsync()); }
    Engine::Task AwardSpecialCandiesAsync();
    // The reshuffle: 0.5 s into its notice every plain link is made anew; the new
    // links fly to their cells from where old links of their colours stood
    // (kReshuffleFlight seconds), while the notice still shows.
    Engine::Task RegenerateLevel();
    static constexpr float kReshuffleFlight = 0.7f;

    // The cell index of a piece in tiles, or -1.
    int IndexOf(const Engine::GameObject* tile) const;
    void PlaySound(const std::string& name) const;

    // The level record of a cell, or null.
    const LevelTile* LevelCell(int x, int y) const {
        if (!level || x < 0 || y < 0 || x >= level->width || y >= level->height) return nullptr;
        const size_t index = static_cast<size_t>(x + y * level->width);
        return index < level->tiles.size() ? level->tiles[index].get() : nullptr;
    }
    // The level's holes never change during play; known since the last build.
    bool IsHole(int x, int y) const {
        const int i = x + y * width();
        return x >= 0 && y >= 0 && x < width() && i < static_cast<int>(holes_.size()) && holes_[static_cast<size_t>(i)];
    }
    ElementType CellElement(int x, int y) const {
        const LevelTile* cell = LevelCell(x, y);
        return cell ? cell->elementType : ElementType::None;
    }

private:
    std::unique_ptr<Level> ReadLevel() const;
    void PlaceLayer(Core::ObjectPool* pool, int index, int sortingOrder, std::vector<Engine::GameObject*>& list);
    void ShowConnector(Engine::GameObject* connector, bool show);
    void ReturnToPool(Engine::GameObject* obj) const;
    void ExplodeChain(Engine::GameObject* tile, bool countPieces, bool didAnySpecialCandyExplode);
    Engine::GameObject* PutInCell(Core::ObjectPool* pool, int x, int y);
    bool AnyChocolateLeft() const;
    // Floats the points scored in a cell (a link gives the float its colour).
    void ShowPoints(int points, int index, const Engine::GameObject* piece = nullptr);
    // Visits the line moves in order until visit returns false.
    template <class Visit>
    void ForEachLineMove(Visit visit) const;
    // What ForEachLineMove reads of each cell, looked up once a search.
    struct LineCell {
        Engine::GameObject* piece = nullptr;
        CandyColor colour = CandyColor::Blue;
        bool link = false, alongRow = false, alongColumn = false, fitsRow = false, fitsColumn = false, turnable = false;
    };
    mutable std::vector<LineCell> lineCells_;
    // What DetectPossibleSwaps learns of each cell, kept between calls.
    struct SwapCell {
        Candy* candy = nullptr;
        int colour = -1;  // -1: not a link
        bool special = false;
        bool inLine = false;
    };
    std::vector<SwapCell> swapCells_;
    // FindMatches' look at the cells, kept between calls.
    mutable LinkGrid matchGrid_;
    void LookAtCells();
    void ShowConnectors(bool startClick);
    void CollectSwaps(std::vector<Swap>& out);
    bool reshuffling_ = false;
    struct ReshuffleSource {
        Engine::Vec2 position;
        float angle = 0.0f;
        CandyColor colour = CandyColor::Blue;
    };
    void FlyIntoPlace(const std::vector<ReshuffleSource>& sources);
    bool hasCollectableGoal_ = false;
    std::vector<char> holes_;
    // Tweens of falls and turns still running. A piece that goes back to its pool
    // loses its tweens (and their callbacks), so these are counted, not tallied.
    // Drops the finished ones from the list and returns how many still run.
    // The lists are mutable: dropping a finished tween's id changes nothing one can see.
    int CountRunning(std::vector<uint64_t>& ids) const;
    mutable std::vector<uint64_t> fallTweens_;
    // ApplyGravityInternal's scratch: each column's empty cells (h entries a
    // column) and the part of them still empty after the fall.
    std::vector<int> gravityRows_;
    std::vector<std::pair<int, int>> gravityOpen_;
    int gravityStepsInFlight_ = 0;
    mutable std::vector<uint64_t> turnTweens_;
    bool fallSoundPlayed_ = false;
    // The slide of the last switch: booster mode ends when it lands, and until
    // then no second switch may start on the same booster.
    uint64_t switchTween_ = 0;
    bool SwitchInFlight() const;
    // Two taps: the piece picked by the first (lit), and the piece of the press
    // under way (a release on it picks it).
    Engine::GameObject* switchPick_ = nullptr;
    Engine::GameObject* switchPress_ = nullptr;
    void PickForSwitch(Engine::GameObject* piece);
};

}  // namespace Quillfen::Game::Common
