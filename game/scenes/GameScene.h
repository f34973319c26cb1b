#pragma once
#include <cstdint>

#include "core/scenes/BaseScene.h"
#include "engine/scene/Object.h"
#include "game/common/board/GameBoardHost.h"
#include "game/popups/LevelPlayHost.h"

namespace Quillfen::Engine {
class Text;
class Image;
class CanvasGroup;
class RectTransform;
}  // namespace Quillfen::Engine
namespace Quillfen::Game::Common {
class GameBoard;
class GameUi;
class FxPool;
struct Level;
}  // namespace Quillfen::Game::Common
namespace Quillfen::Game::UI {
class BuyBoosterButton;
}

namespace Quillfen::Game::Scenes {

class LevelLesson;

// Runs one level: the goals popup, play, the end-of-game check, the win and
// lose paths with their popups, the continue offer, restarts, booster mode and
// the compliments. The board reaches it through GameBoardHost.
class GameScene : public Core::BaseScene, public Common::GameBoardHost, public Popups::LevelPlayHost {
public:
    static constexpr float kEndGamePopupDelay = 0.75f;  // GameplayConstants.EndGamePopupDelay

    Common::GameBoard* gameBoard = nullptr;
    Common::GameUi* gameUi = nullptr;
    Common::Level* level = nullptr;
    Common::FxPool* fxPool = nullptr;
    Engine::Image* ingameBoosterPanel = nullptr;
    Engine::Text* ingameBoosterText = nullptr;
    bool gameStarted = false;
    bool gameFinished = false;
    bool boosterMode = false;
    UI::BuyBoosterButton* currentBoosterButton = nullptr;
    uint64_t ingameBoosterBgTweenId = 0;
    int startNextLevel = 0;

    // Where the board may go on screen (between the top bar and the boosters).
    Engine::RectTransform* boardArea = nullptr;
    // Sizes and places the camera so that the whole board fits the board area,
    // whatever the window's shape.
    void FitCamera();
    void LateUpdate() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // Tools start play at once instead of through the goals popup.
    bool skipGoalsPopup = false;
    // A replay starts play itself, in the frame the recorded game started: no popup first.
    bool holdStart = false;
    // A replay holds the board as the recorded game's pause menu did.
    bool pausedByReplay = false;
    // How the last game ended, for tools: won, or lost at the continue offer
    // (gameFinished alone also covers a win waiting for its popup).
    bool won = false;
    // The moves or seconds left when the goals were met (the award then spends the moves).
    int limitLeftAtWin = 0;
    // What has been shown, for scenarios and tests.
    int complimentsShown[3] = {0, 0, 0};
    int regenerateNotices = 0;

    const char* SceneName() const override { return "GameScene"; }
    // Also tells the economy whether a game is at stake (Common::GameAtStake).
    void Awake() override;

    // At creation, once the layout has wired the scene: builds the board and
    // shows the goals (or starts play at once for tools).
    void Create();
    void Update() override;
    void StartGame() override;
    void EndGame();
    void CheckEndGame() override;
    void OpenWinPopup() override;
    void OpenLosePopup() override;
    void OpenNoMovesOrTimePopup() override;
    void Continue() override;
    void RestartGame() override;
    Common::Level* PlayedLevel() const override;
    void OnPauseButtonPressed();
    void ShowComplimentText(Common::ComplimentType type) override;
    void OpenRegenerateNotice() override;
    void OpenAwardNotice() override;
    void EnableBoosterMode(UI::BuyBoosterButton* button);
    void DisableBoosterMode() override;
    void FadeInInGameBoosterOverlay();
    void FadeOutInGameBoosterOverlay();

    // The pause menu is open: the board stands still.
    bool Paused() const { return paused_; }

    // A game is being played or waits at the continue offer: quitting now costs a life.
    bool InPlayOrContinueOffer() const;
    // Won, and the moves left are still turning into specials and firing: the score is not final yet.
    bool AwardRunning() const;
    // The first level's guided lesson while it runs, or null.
    LevelLesson* lesson() const { return lesson_.Get(); }
    // The stars a score earns on this level (0 to 3).
    int StarsFor(int score) const;

private:
    Engine::Task OpenWinPopupAsync();
    Engine::Task OpenNoMovesOrTimePopupAsync();
    Engine::Task OpenLosePopupAsync();
    void OpenGoalsPopup();
    // The cards of the features this level is the first to bring, then the
    // goals; false (and nothing opened) when there is no card to show.
    bool OpenFeatureCards();
    Engine::Task OpenGoalsPopupNextFrame();
    void StartLesson();
    // A level of the game's own (not a file a tool or a designer gave).
    bool ShippedLevel() const;
    Engine::Handle<LevelLesson> lesson_;
    void ReportFinished(bool completed);
    void ReportPendingResult();
    // The pause menu (the in-game settings, and the exit question they lead to)
    // holds the board's tasks: its countdown, hint, reshuffle and settling (where
    // padlocks spread) stand still and go on where they were when it closes.
    void FollowPauseMenu();
    Engine::Task WaitOutPause();
    bool paused_ = false;
    // Tells the play log (when the game keeps one) how the game ended.
    void LogEnding();
    // The board replaces its level record on every rebuild: follow it.
    void SyncLevel();
    bool atContinueOffer_ = false;
    bool finishReported_ = false;  // the game-finished report of this game was sent
    int fittedWidth_ = 0, fittedHeight_ = 0;
};

}  // namespace Quillfen::Game::Scenes
