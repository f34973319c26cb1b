#include "game/scenes/GameScene.h"

#include <algorithm>
#include "core/data/PreferenceKeys.h"
#include "core/pools/PooledObjectReturn.h"
#include "core/sound/SoundManager.h"

#include "engine/i18n/Translate.h"
#include "engine/render/Camera.h"
#include "engine/scene/Context.h"
#include "engine/services/Analytics.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/board/GameBoard.h"
#include "game/common/economy/CoinsSystem.h"
#include "game/common/economy/GameAtStake.h"
#include "game/common/economy/LivesSystem.h"
#include "game/common/economy/PuzzleMatchManager.h"
#include "game/common/hud/GameUi.h"
#include "game/common/pieces/TilePool.h"
#include "game/common/play/PlayLog.h"
#include "game/popups/LevelPopups.h"
#include "game/popups/tutorial/FeatureCardPopup.h"
#include "game/popups/tutorial/Teaching.h"
#include "game/scenes/tutorial/LevelLesson.h"
#include "game/ui/hud/BoosterBar.h"
#include "game/ui/hud/ComplimentText.h"

namespace Quillfen::Game::Scenes {

using namespace Engine;
using namespace Common;
namespace Keys = Core::PreferenceKeys;

namespace {
// Can be null, so callers test it before use.
PuzzleMatchManager* Manager() { return PuzzleMatchManager::instance(); }
}  // namespace

void GameScene::Awake() {
    BaseScene::Awake();
    // The lives system asks this when the application quits; it goes with the scene.
    if (!GetComponent<GameAtStake>())
        gameObject()->AddComponent<GameAtStake>()->inPlayOrContinueOffer = [this] { return InPlayOrContinueOffer(); };
}

// At creation (the scene's layout calls it once everything is wired): the
// board is built and the goals shown; play starts when the goals popup closes.
void GameScene::SyncLevel() {
    if (gameBoard) level = gameBoard->level.get();
}

// Being const, it cannot refresh level, so it asks the board directly and uses level only when
// there is no board.
Common::Level* GameScene::PlayedLevel() const { return gameBoard ? gameBoard->level.get() : level; }

void GameScene::Create() {
    if (!gameBoard) return;
    gameBoard->InitializeObjectPools();
    if (auto* log = context().GetSystem<PlayLog>()) log->LevelStarting();
    gameBoard->LoadLevel();
    level = gameBoard->level.get();
    if (holdStart) {
        // The replay calls StartGame.
    } else if (skipGoalsPopup) {
        StartGame();
    } else if (!OpenFeatureCards()) {
        OpenGoalsPopup();
    }
}

bool GameScene::ShippedLevel() const { return gameBoard && !gameBoard->levelSource; }

bool GameScene::OpenFeatureCards() {
    if (!level || !ShippedLevel()) return false;
    std::vector<Popups::Teaching::Feature> cards = Popups::Teaching::CardsFor(context(), *level);
    if (cards.empty()) return false;
    Handle<GameScene> self(this);
    OpenPopup<Popups::FeatureCardPopup>("Popups/FeatureCardPopup", [self, cards](Popups::FeatureCardPopup* popup) {
        if (!popup) return;
        popup->SetCards(cards);
        // The goals follow the last card, once the card has left the stack.
        popup->onClose.AddListener([self] {
            if (self) self->StartTask(self->OpenGoalsPopupNextFrame());
        });
    });
    return true;
}

Task GameScene::OpenGoalsPopupNextFrame() {
    co_await NextFrame();
    OpenGoalsPopup();
}

void GameScene::StartLesson() {
    if (!canvas || lesson_) return;
    GameObject* overlay = context().templates.Instantiate("UI/LevelLesson", canvas->transform());
    LevelLesson* l = overlay ? overlay->GetComponent<LevelLesson>() : nullptr;
    if (!l) return;
    l->scene = this;
    l->board = gameBoard;
    lesson_ = Handle<LevelLesson>(l);
    l->Begin();
}

void GameScene::OpenGoalsPopup() {
    Level* played = level;
    OpenPopup<Popups::LevelGoalsPopup>("Popups/LevelGoalsPopup", [played](Popups::LevelGoalsPopup* popup) {
        if (popup && played) popup->SetGoals(played->goals);
    });
}

void GameScene::FollowPauseMenu() {
    const bool paused =
        gameBoard && (pausedByReplay || FindPopup<Popups::InGameSettingsPopup>() || FindPopup<Popups::ExitGamePopup>());
    if (paused == paused_) return;
    paused_ = paused;
    if (auto* log = context().GetSystem<PlayLog>())
        log->Add(paused ? PlayAction::Kind::Pause : PlayAction::Kind::Resume);
    if (paused) {
        context().tasks.Hold(gameBoard);
    } else {
        context().tasks.LetGo(gameBoard);
    }
}

Task GameScene::WaitOutPause() {
    while (paused_) co_await NextFrame();
}

void GameScene::Update() {
    FollowPauseMenu();
    if (!gameStarted || gameFinished || HasOpenPopup() || !gameBoard) return;
    if (boosterMode) {
        if (!currentBoosterButton) return;
        if (currentBoosterButton->boosterType == BoosterType::Switch) {
            gameBoard->HandleSwitchBoosterInput(currentBoosterButton);
        } else {
            gameBoard->HandleBoosterInput(currentBoosterButton);
        }
    } else {
        gameBoard->HandleInput();
    }
}

void GameScene::StartGame() {
    gameStarted = true;
    finishReported_ = false;
    if (gameBoard) gameBoard->StartGame();
    if (level && ShippedLevel() && Popups::Teaching::LessonWanted(context(), *level)) StartLesson();
    if (auto* log = context().GetSystem<PlayLog>())
        log->Add(lesson_ ? PlayAction::Kind::Lesson : PlayAction::Kind::Start);
    startNextLevel = context().prefs->GetInt(Keys::NextLevel);
    if (level) context().analytics->GameStarted(std::to_string(level->id));
}

void GameScene::EndGame() {
    gameFinished = true;
    if (gameBoard) gameBoard->EndGame();
}

// One report a game, sent once its result is known: the score this game made and
// the level played. (The stored best score would say 0 on a first try, and the
// stored progress names the next level after a win.)
void GameScene::ReportFinished(bool completed) {
    SyncLevel();
    if (finishReported_ || !level) return;
    finishReported_ = true;
    const int score = gameBoard ? gameBoard->gameState.score : 0;
    context().analytics->GameFinished(completed, score, std::to_string(level->id));
}

// Left while the result waited to be shown (the award running, the continue offer
// open): the game is reported as it stands.
void GameScene::ReportPendingResult() {
    if (gameStarted && !finishReported_ && (won || atContinueOffer_)) ReportFinished(won);
}

bool GameScene::AwardRunning() const { return won && !finishReported_ && gameBoard && gameBoard->CurrentlyAwarding(); }

void GameScene::OnApplicationQuit() { ReportPendingResult(); }

void GameScene::OnDestroy() {
    ReportPendingResult();
    BaseScene::OnDestroy();
}

void GameScene::CheckEndGame() {
    SyncLevel();
    // Nothing to check once the game has ended.
    if (gameFinished || !gameBoard || !level) return;
    // Every goal, in order, until the first one not met.
    bool goalsComplete = true;
    for (const auto& goal : level->goals) {
        if (goal && !goal->IsComplete(gameBoard->gameState)) {
            goalsComplete = false;
            break;
        }
    }
    // A board that no reshuffle could mend ends the game: more moves would not help.
    if (gameBoard->stuck && !goalsComplete) {
        EndGame();
        won = false;
        ReportFinished(false);
        StartTask(OpenLosePopupAsync());
        return;
    }
    // The limit has run out.
    if (gameBoard->currentLimit <= 0) {
        EndGame();
        if (!goalsComplete) {
            // Not reported yet: a continue bought keeps the same game going.
            won = false;
            atContinueOffer_ = true;
            StartTask(OpenNoMovesOrTimePopupAsync());
            return;
        }
        // Goals met with the last move: one game, one (completed) report below.
    } else if (!goalsComplete) {
        // Goals left and moves or time left: play on.
        return;
    }
    // Won.
    EndGame();
    won = true;
    limitLeftAtWin = gameBoard->currentLimit;
    PreferenceStore& prefs = *context().prefs;
    int n = prefs.GetInt(Keys::NextLevel);
    if (n == 0) n = 1;
    PuzzleMatchManager* manager = Manager();
    if (level->id == n) {
        prefs.SetInt(Keys::NextLevel, n + 1);
        if (manager) manager->unlockedNextLevel = true;
    } else if (manager) {
        manager->unlockedNextLevel = false;
    }
    // Moves left turn into specials first; the game's score is known when they have fired.
    if (level->limitType == LimitType::Moves && level->awardSpecialCandies && gameBoard->currentLimit >= 1) {
        gameBoard->AwardSpecialCandies();
        return;
    }
    StartTask(OpenWinPopupAsync());
    // The finished game is reported as won.
    ReportFinished(true);
}

Task GameScene::OpenWinPopupAsync() {
    co_await Wait(kEndGamePopupDelay);
    co_await WaitOutPause();  // an end popup opens over the board, not over the pause menu
    OpenWinPopup();
}

Task GameScene::OpenNoMovesOrTimePopupAsync() {
    co_await Wait(kEndGamePopupDelay);
    co_await WaitOutPause();  // an end popup opens over the board, not over the pause menu
    OpenNoMovesOrTimePopup();
}

Task GameScene::OpenLosePopupAsync() {
    co_await Wait(kEndGamePopupDelay);
    co_await WaitOutPause();  // an end popup opens over the board, not over the pause menu
    OpenLosePopup();
}

int GameScene::StarsFor(int score) const {
    const Level* played = PlayedLevel();
    if (!played) return 0;
    if (score >= played->score3) return 3;
    if (score >= played->score2) return 2;
    if (score >= played->score1) return 1;
    return 0;
}

void GameScene::LogEnding() {
    SyncLevel();
    if (!level || !gameBoard) return;
    if (auto* log = context().GetSystem<PlayLog>())
        log->Ended(level->id, won, gameBoard->gameState.score, won ? StarsFor(gameBoard->gameState.score) : 0);
}

void GameScene::OpenWinPopup() {
    LogEnding();
    ReportFinished(true);  // after the award sequence, with the specials' points
    GameScene* self = this;
    OpenPopup<Popups::WinPopup>("Popups/WinPopup", [self](Popups::WinPopup* popup) {
        if (!popup || !self->level) return;
        Context& ctx = self->context();
        PreferenceStore& prefs = *ctx.prefs;
        const int id = self->level->id;
        // The stars already stored for this level.
        const int prev = prefs.GetInt(Keys::LevelStars(id));
        const int s = self->gameBoard->gameState.score;
        // The stored stars never go down.
        const int stars = self->StarsFor(s);
        popup->SetStars(stars);
        if (stars > 0 && prev < stars) prefs.SetInt(Keys::LevelStars(id), stars);
        // The popup shows the level.
        popup->SetLevel(id);
        // A level won before pays 10 coins.
        const int coins = self->startNextLevel > id ? 10 : self->gameBoard->endCoins;
        popup->SetCoins(coins);
        if (PuzzleMatchManager* manager = Manager(); manager && manager->coinsSystem)
            manager->coinsSystem->BuyCoins(coins);
        // The best score is kept.
        if (prefs.GetInt(Keys::LevelScore(id)) < s) prefs.SetInt(Keys::LevelScore(id), s);
        popup->SetScore(s);
        // The goals as they ended.
        popup->SetGoals(self->gameUi ? self->gameUi->goalGroup : nullptr);
        // A success buzz.
        ctx.haptics->Play(HapticPreset::Success);
    });
}

void GameScene::OpenLosePopup() {
    LogEnding();
    ReportFinished(false);
    atContinueOffer_ = false;
    if (PuzzleMatchManager* manager = Manager(); manager && manager->livesSystem) manager->livesSystem->RemoveLife();
    GameScene* self = this;
    OpenPopup<Popups::LosePopup>("Popups/LosePopup", [self](Popups::LosePopup* popup) {
        if (!popup || !self->level) return;
        popup->SetLevel(self->level->id);
        popup->SetScore(self->gameBoard->gameState.score);
        popup->SetGoals(self->gameUi ? self->gameUi->goalGroup : nullptr);
        self->context().haptics->Play(HapticPreset::Failure);
    });
}

void GameScene::OpenNoMovesOrTimePopup() {
    LogEnding();
    GameScene* self = this;
    OpenPopup<Popups::NoMovesOrTimePopup>("Popups/NoMovesOrTimePopup", [self](Popups::NoMovesOrTimePopup* popup) {
        if (popup) popup->SetGameScene(self);
    });
}

void GameScene::Continue() {
    if (auto* log = context().GetSystem<PlayLog>()) log->Add(PlayAction::Kind::Continue);
    gameFinished = false;
    atContinueOffer_ = false;
    if (gameBoard) gameBoard->Continue();
}

void GameScene::RestartGame() {
    gameStarted = false;
    gameFinished = false;
    won = false;
    atContinueOffer_ = false;
    if (!gameBoard) return;
    if (auto* log = context().GetSystem<PlayLog>()) log->LevelStarting();
    gameBoard->ResetLevelData();
    level = gameBoard->level.get();
    // The rebuild set the camera anew: fit the board to its area again.
    FitCamera();
    OpenGoalsPopup();
}

void GameScene::OnPauseButtonPressed() {
    // The button works as a toggle: with a popup open it closes that one and does not stack the
    // settings on top.
    if (HasOpenPopup()) {
        CloseCurrentPopup();
    } else {
        OpenPopup<Popups::InGameSettingsPopup>("Popups/InGameSettingsPopup");
    }
}

// Between a win and its popup both halves are false, so leaving then does not count as quitting a
// game in play.
bool GameScene::InPlayOrContinueOffer() const { return (gameStarted && !gameFinished) || atContinueOffer_; }

void GameScene::ShowComplimentText(ComplimentType type) {
    if (gameFinished) return;
    // The enum value is the index, so it must lie between 0 and 2. The count rises even when there
    // is no pool or canvas to show the text.
    complimentsShown[static_cast<int>(type)] += 1;
    if (!fxPool || !fxPool->complimentTextPool || !canvas) return;
    GameObject* g = fxPool->complimentTextPool->GetObject();
    g->transform()->SetParent(canvas->transform(), false);
    g->transform()->SetAsLastSibling();
    if (auto* text = g->GetComponent<UI::ComplimentText>()) text->SetComplimentType(type);
}

void GameScene::OpenRegenerateNotice() {
    // Counted before the test below, so a notice held back at the end of a game is included.
    regenerateNotices += 1;
    // Once the game is over the board may still reshuffle behind the end
    // popups; the notice would only cover them.
    if (gameFinished) return;
    OpenPopup<Popups::RegenLevelPopup>("Popups/RegenLevelPopup");
}

void GameScene::OpenAwardNotice() { OpenPopup<Popups::SpecialCandiesAwardPopup>("Popups/SpecialCandiesAwardPopup"); }

// ---- Layout

void GameScene::LateUpdate() {
    // The fitted size starts at 0, so the first frame asks for a fit. FitCamera records the size
    // only once the camera, board and area are there, so until then it is tried again every frame.
    if (context().screenWidth != fittedWidth_ || context().screenHeight != fittedHeight_) FitCamera();
}

void GameScene::FitCamera() {
    Camera* camera = context().mainCamera;
    if (!camera || !gameBoard || !level || gameBoard->tilePositions.empty() || !boardArea) return;
    const float W = static_cast<float>(context().screenWidth), H = static_cast<float>(context().screenHeight);
    if (W <= 0 || H <= 0) return;
    fittedWidth_ = context().screenWidth;
    fittedHeight_ = context().screenHeight;
    // The area on screen, in pixels (y down).
    const Rect area = boardArea->GetWorldRect();
    const float left = area.x, right = area.x + area.w, top = area.y, bottom = area.y + area.h;
    if (right - left < 1 || bottom - top < 1) return;
    // The board with a margin of a quarter cell on every side.
    const float bw = gameBoard->tileW * (static_cast<float>(gameBoard->width()) + 0.5f);
    const float bh = gameBoard->tileH * (static_cast<float>(gameBoard->height()) + 0.5f);
    if (bw <= 0 || bh <= 0) return;
    // The tighter direction decides, so the board fits both ways. A board 8.5 units wide and high
    // in an area of 850 by 1020 pixels gives 100 and 120, and 100 is used.
    const float pixelsPerUnit = std::min((right - left) / bw, (bottom - top) / bh);
    // orthographicSize is half the visible height in world units. At 100 pixels per unit a screen
    // 1600 pixels high shows 16 units, so the size is 8.
    camera->orthographicSize = H / (2.0f * pixelsPerUnit);
    const Vec2 first = gameBoard->tilePositions.front(), last = gameBoard->tilePositions.back();
    // Midway between the first and last tile, which is the board's middle as long as they are
    // opposite corners of the grid.
    const Vec2 centre{(first.x + last.x) / 2, (first.y + last.y) / 2};
    const float areaX = (left + right) / 2, areaY = (top + bottom) / 2;
    // The camera moves opposite to where the board should appear. If the area's centre is 50
    // pixels right of the screen's, at 100 pixels per unit the camera goes 0.5 units left. The
    // sign differs for y because pixels count downwards: an area 100 pixels lower moves the camera
    // up 1 unit.
    camera->transform()->localPosition = {centre.x - (areaX - W / 2) / pixelsPerUnit,
                                          centre.y + (areaY - H / 2) / pixelsPerUnit};
    context().changed = true;
}

// ---- Booster mode

void GameScene::EnableBoosterMode(UI::BuyBoosterButton* button) {
    boosterMode = true;
    currentBoosterButton = button;
    if (auto* log = context().GetSystem<PlayLog>(); log && button)
        log->Add(PlayAction::Kind::Mode, button->boosterType);
    FadeInInGameBoosterOverlay();
    if (gameBoard) gameBoard->OnBoosterModeEnabled();
    if (ingameBoosterText && button) {
        switch (button->boosterType) {
            case BoosterType::Lollipop:
                ingameBoosterText->text = Tr("Select a tile for the bolt cutter:");
                break;
            case BoosterType::Bomb:
                ingameBoosterText->text = Tr("Select a tile for the bomb:");
                break;
            case BoosterType::Switch:
                ingameBoosterText->text = Tr("Swap two tiles:");
                break;
            case BoosterType::ColorBomb:
                ingameBoosterText->text = Tr("Select a tile for the color bomb:");
                break;
        }
    }
}

// currentBoosterButton keeps its old value, which does no harm in Update because it is read there
// only while boosterMode is set.
void GameScene::DisableBoosterMode() {
    boosterMode = false;
    FadeOutInGameBoosterOverlay();
    if (gameBoard) gameBoard->OnBoosterModeDisabled();
}

namespace {
// Panel and text each carry their own CanvasGroup, so both are set. A null one is skipped, and one
// without a group keeps its alpha.
void SetOverlayAlpha(Image* panel, Text* text, float a) {
    for (Component* c : {static_cast<Component*>(panel), static_cast<Component*>(text)}) {
        if (!c) continue;
        if (auto* group = c->GetComponent<CanvasGroup>()) group->alpha = a;
        c->context().changed = true;
    }
}
// Kept apart from the alpha because blocking switches once, at the end of a fade, while the alpha
// changes throughout.
void SetOverlayBlocks(Image* panel, Text* text, bool blocks) {
    for (Component* c : {static_cast<Component*>(panel), static_cast<Component*>(text)})
        if (c)
            if (auto* group = c->GetComponent<CanvasGroup>()) group->blocksRaycasts = blocks;
}
}  // namespace

void GameScene::FadeInInGameBoosterOverlay() {
    if (!ingameBoosterPanel) return;
    Image* panel = ingameBoosterPanel;
    Text* text = ingameBoosterText;
    panel->gameObject()->SetActive(true);
    if (text) text->gameObject()->SetActive(true);
    // The id is kept so that a fade-out can stop this tween. The overlay starts to block raycasts
    // only when the fade is complete.
    ingameBoosterBgTweenId = Tween::Value(panel->gameObject(), 0.0f, 1.0f, 0.4f)
                                 .OnUpdate([panel, text](float a) { SetOverlayAlpha(panel, text, a); })
                                 .OnComplete([panel, text] { SetOverlayBlocks(panel, text, true); })
                                 .id();
}

void GameScene::FadeOutInGameBoosterOverlay() {
    if (!ingameBoosterPanel) return;
    Image* panel = ingameBoosterPanel;
    Text* text = ingameBoosterText;
    // A fade-in still running would write its own alpha against the fade-out, and its completion
    // would turn blocking on again.
    context().tweens.Cancel(ingameBoosterBgTweenId);
    // Both objects stay active at alpha 0, so blocking has to be switched off at the end or the
    // unseen overlay would still catch input.
    Tween::Value(panel->gameObject(), 1.0f, 0.0f, 0.2f)
        .OnUpdate([panel, text](float a) { SetOverlayAlpha(panel, text, a); })
        .OnComplete([panel, text] { SetOverlayBlocks(panel, text, false); });
}

}  // namespace Quillfen::Game::Scenes
