#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/ObjectStash.h"
#include "engine/services/Random.h"
#include "game/common/play/PlayLog.h"

namespace Quillfen::Engine {
class Context;
class GameObject;
}  // namespace Quillfen::Engine
namespace Quillfen::Game::Common {
class GameBoard;
struct GameConfiguration;
struct Level;
}  // namespace Quillfen::Game::Common
namespace Quillfen::Game::Scenes {
class GameScene;
}

namespace Quillfen::Game::Tools {

// Plays one level headless, in a context of its own, the way a patient player
// would: it waits until the board is at rest (and a reshuffle notice has gone),
// then taps through the real input path (screen point, camera, point query).
// Its choice, best first:
//  1. a striped or wrapped link or a colour bomb: it fires for free, so it goes
//     off before any move is spent (the lowest first when collectables wait);
//  2. a link whose quarter turn makes a match, judged by the board's own
//     detectors: the matched links, the goals they serve (links of a wanted
//     colour, worn layers, broken blockers, collectables brought down), the
//     special a match of four or five makes;
//  3. a free turn that sets up a line of four or five of one colour, when no
//     turn makes more than a plain match of three;
//  4. a link of the line (or corner) of one colour fewest turns from matching.
// It never makes a free turn that brings back a board it has already seen since
// its last match: when every such turn would, it lets time run instead. When
// nothing can be tapped no sequence of turns can make a match: it lets time
// run (a countdown, a reshuffle) up to the cap. Its own draws (ties) come from
// a generator seeded from the game's seed, never from the board's.
class Bot {
public:
    struct Options {
        int level = 1;  // "Levels/N" of the assets, unless a source is given
        std::function<std::unique_ptr<Common::Level>()> levelSource;
        // The board's configuration, unless read from the assets: see GameBoard::configurationSource.
        std::function<Common::GameConfiguration()> configurationSource;
        uint32_t seed = 1;
        // Runs the frames in which nothing is due as one; the same game either way.
        bool fastStepping = true;
        bool checkInvariants = false;  // the board's rules after every step
        double maxSeconds = 20 * 60;   // of virtual play; then the game stops, lost
        // Starts with one pack of each booster the level offers (the configuration's
        // ingameBoosterAmount) and uses them: see UseBooster.
        bool boosters = false;
        // Its frames are drawn (a benchmark of the board's frame): the game keeps
        // everything only seen, which a never-drawn game leaves out.
        bool drawn = false;
        // Piece pools kept between the games of one thread: taken from it when the game
        // is built and handed back when it ends (the same games, built faster).
        Engine::ObjectStash* stash = nullptr;
        // With boosters: at most this many in a game (negative: as many as it has).
        int maxBoosters = -1;
        // On a level of time: seconds of virtual time it thinks before each tap, once
        // the board is at rest (the countdown runs on meanwhile).
        double think = 0;
        // Keeps every tap and booster with its frame (Result::actions): the game can be
        // played again from them and the seed.
        bool record = false;
        // Counts the pieces exploded in each cell (Result::cleared) and notes the cells
        // that keep a layer at the end (Result::layersLeft).
        bool cells = false;
        // Plays these actions (a recorded game) instead of choosing its own: see Replay.
        const std::vector<Common::PlayAction>* replay = nullptr;
        // The game starts with its goals popup, as a player meets it (a player's game).
        bool showGoals = false;
        // Play waits for the replay's recorded start (a player's game).
        bool holdStart = false;
        // Reduced motion, as the player had it.
        bool reducedMotion = false;
        // Plays in this context, set up by the caller (a window), instead of a fresh
        // headless one of its own.
        Engine::Context* context = nullptr;
    };

    struct Result {
        uint32_t seed = 0;
        bool won = false;
        bool finished = false;  // the game scene declared the end (not the time cap)
        // Stopped by the cap in a position where no tap could make a match.
        bool stalled = false;
        // Lost because reshuffles could not give the board a move.
        bool stuck = false;
        std::vector<int> unmetGoals;  // indices of the level's goals incomplete at the end
        int stars = 0;                // the game's stars for a won game's score; 0 for a loss
        int score = 0;
        int taps = 0;           // of pieces, matching or not
        int movesUsed = 0;      // turns that made a match
        int cascades = 0;       // gravity steps whose search found matches
        bool boosters = false;  // played with boosters
        int boostersUsed = 0;
        double seconds = 0;                       // virtual time of play
        uint64_t frames = 0;                      // frames of play
        uint64_t steps = 0;                       // context steps taken for them
        std::string board;                        // the board text at the end
        int limitLeft = 0;                        // moves, or seconds, left at the end
        int reshuffles = 0;                       // reshuffle notices shown
        std::vector<double> goalShares;           // of each goal, how much is done at the end (0 to 1)
        std::vector<Common::PlayAction> actions;  // with Options::record
        std::vector<uint32_t> cleared;            // with Options::cells: pieces exploded, by cell
        std::vector<uint8_t> layersLeft;          // with Options::cells: 1 where a layer remains
        bool timeLimit = false;                   // the level's limit counts seconds
        // Set when a rule of the board broke or a task failed: the frame, the
        // rule and the board text.
        std::string failure;

        // {"seed":..,"won":..,"score":..,"movesUsed":..,"cascades":..,"seconds":..,"stuck":..},
        // and "boostersUsed" after "cascades" when played with boosters
        std::string ToJson() const;
    };

    // Builds the level in a fresh context, seeded with options.seed, and starts
    // play. Throws Core::DataError for a level that cannot be read.
    Bot(const std::filesystem::path& assetsRoot, Options options);
    // A chooser for a board played elsewhere (a scenario's game scene): nothing is
    // built and only ChooseCell may be used; ties are drawn as the seed says.
    Bot(Common::GameBoard& board, uint32_t seed);
    ~Bot();
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    // Plays to the end of the game, the time cap or a failure.
    Result Play();
    // One tap and what follows, until the board is at rest again. False once
    // the game is over, the cap reached or something failed.
    bool PlayMove();
    bool Over() const;
    Result CurrentResult() const;

    // The cell the bot would tap now (the board at rest), or nothing when no
    // piece can be tapped. Leaves the board as it found it.
    std::optional<int> ChooseCell();

    // Input open and nothing settling: a tap now is taken as the player's.
    bool AtRest() const;
    Engine::Context& context() { return *ctx_; }
    Common::GameBoard& board() { return *board_; }
    Scenes::GameScene& scene() { return *scene_; }

    static Result PlayGame(const std::filesystem::path& assetsRoot, Options options);

    // Playing a recorded game (Options::replay): runs frames until `frame` frames of play
    // have passed, each recorded action in its frame, through the game's input as the
    // player or the bot gave it. False once something failed.
    bool ReplayTo(uint64_t frame);
    // Frames of play so far.
    uint64_t FramesPlayed() const;

    struct CellView;  // what the bot reads of one cell

private:
    struct Wants;
    void Snapshot();
    int TurnValue(int index, const Wants& wants, size_t* largestMatch = nullptr);
    // Whether turning the link at a (padded) cell can make a match: false only
    // when the snapshot proves it cannot.
    bool MayMatch(size_t paddedCell);
    // MayMatch for the link at a cell; when the board's rules are checked, a
    // turn it dismisses is tried with the detectors, and a match there fails
    // the run (the quick look must never hide a move).
    bool TurnMayMatch(int index);
    // The board at rest holds a match (read off the snapshot; once a snapshot).
    bool StandingMatch();
    size_t PaddedCell(int x, int y) const { return static_cast<size_t>(x + 2 + (y + 2) * paddedWidth_); }
    void PrepareWindows();
    template <class Visit>
    void ForEachWindow(int length, int maxCost, Visit visit);
    std::optional<int> BestLineTurn();
    // With boosters: when no turn makes a match, or in the last two moves of a
    // level of moves, spends one booster through the board's own booster code
    // (a switch that makes the biggest match, else the bomb where it takes the
    // most, else the colour bomb on a link the goals want, else the bolt cutter
    // on a blocker the goals want). False when it used none.
    bool UseBooster();
    // A free turn towards a line of four or five that makes no match itself: reads
    // the turns' values ChooseCell has just taken (turnValues_).
    std::optional<int> SetUpLine();
    uint64_t CellKey(int index, int orientation) const;
    static uint64_t CellKey(const Engine::GameObject* piece, int index, int orientation);
    uint64_t TurnedSignature(int index) const;
    bool Seen(uint64_t signature) const;
    // Seen(TurnedSignature(index)), worked out once a snapshot.
    bool SeenTurned(int index);
    bool CanTap() const;
    void Tap(int index);
    void Advance();
    // The frames of a recorded game: input before a frame, scene actions in it.
    struct ReplaySteps;
    friend struct ReplaySteps;
    void StartReplay();
    void ReplayBeforeFrame(uint64_t frame);
    void Record(Common::PlayAction::Kind kind, Common::BoosterType booster, int cell, int other = -1);

    Options options_;
    std::unique_ptr<Engine::Context> ownContext_;
    Engine::Context* ctx_ = nullptr;
    Common::GameBoard* board_ = nullptr;
    Scenes::GameScene* scene_ = nullptr;
    Engine::Random random_;
    std::vector<CellView> cells_;
    // The snapshot as flat tables: each cell's link colour and how it lies
    // (the bits kLink, kAlongRow, kAlongColumn, kDouble, kTurnable of Bot.cpp),
    // on a grid padded with two empty cells all round: PaddedCell(x, y).
    int paddedWidth_ = 0;
    std::vector<int32_t> colour_;
    std::vector<uint8_t> lie_;
    // For the windows of one colour (on the padded grid): how many cells from
    // each one are of its colour and lie along or can turn to it, to the right
    // and downwards; and where windows of three or more can start (cell * 3 +
    // 0 row, 1 column, 2 a double link's corners). Worked out when first asked
    // after a snapshot.
    bool windowsReady_ = false;
    std::vector<int32_t> stretchRow_, stretchColumn_;
    std::vector<int> windowStarts_;
    std::vector<int8_t> seenTurned_;  // SeenTurned by cell; -1 until asked
    // The board at rest holds a match already: then every turn is judged by the
    // detectors (any turn that leaves that match be sets it off).
    bool standingMatch_ = false, standingKnown_ = false;
    // Buffers kept between choices.
    std::vector<int> choices_, lineChoices_;
    std::vector<const Engine::GameObject*> matchedPieces_, matchedBlockers_;
    std::vector<int> turnValues_;  // of each cell's turn in the last choice (0: none, no match)
    // Boards seen since the last match: a free turn never brings one back.
    uint64_t signature_ = 0;
    std::vector<uint64_t> seen_;
    int movesAtSeen_ = -1;

    double startTime_ = 0;
    uint64_t startFrame_ = 0;
    uint64_t capFrames_ = 0;
    uint64_t steps_ = 0;
    int taps_ = 0;
    int moves_ = 0;
    int boostersUsed_ = 0;
    // The bot's hands on the four boosters; they outlive every switch in flight.
    struct BoosterHands;
    std::unique_ptr<BoosterHands> boosterHands_;
    int cascadesBefore_ = 0;  // summed at each move, which resets the board's count
    bool turnPending_ = false;
    int cascadesAtTap_ = 0;
    bool nothingToTap_ = false;  // the last choice found no tap
    int noticesSeen_ = 0;
    uint64_t noticeUntil_ = 0;  // frame at which the reshuffle notice closes
    uint64_t thinkUntil_ = 0;   // frame at which the thought before a tap ends
    uint64_t stepLimit_ = 0;    // a replay steps no further than this frame at once
    std::vector<Common::PlayAction> actions_;
    std::vector<uint32_t> cleared_;
    ReplaySteps* replaySteps_ = nullptr;  // owned by the context
    std::string failure_;
};

}  // namespace Quillfen::Game::Tools
