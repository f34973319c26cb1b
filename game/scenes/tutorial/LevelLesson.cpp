/*
 * Teaches on the live board in one task: a tap that completes a line, then a tap on a special
 * piece, then free play. Run rearranges a few tiles for each step, points the hand at the cell and
 * waits until that cell holds another object. Meanwhile the board's tapAllowed callback compares
 * each tap with target_, which PointAt sets and LateUpdate uses to place the hand. Finishing,
 * skipping and destruction all pass through Release, which takes the callback off the board.
 */
#include "game/scenes/tutorial/LevelLesson.h"

#include <string>
#include <vector>

#include "engine/i18n/Translate.h"
#include "engine/render/Camera.h"
#include "engine/scene/Context.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/board/BoardText.h"
#include "game/common/board/GameBoard.h"
#include "game/popups/tutorial/Teaching.h"
#include "game/scenes/GameScene.h"

namespace Quillfen::Game::Scenes {

using namespace Engine;
using namespace Common;

namespace {
// Indexed by CandyColor's value, so the order here must match that enum.
constexpr char kLetters[] = "BGOPRY";

// Builds a piece token from colour and shape: colour value 2 with '-' gives "O-". A value outside
// 0 to 5 falls back to 'B'.
std::string Token(CandyColor colour, char shape) {
    const int c = static_cast<int>(colour);
    return std::string(1, c >= 0 && c < 6 ? kLetters[c] : 'B') + shape;
}

// The rows of the board, the middle one first, then outwards.
std::vector<int> RowsFromTheMiddle(int height) {
    std::vector<int> rows;
    const int mid = height / 2;
    // For height 5 the middle is 2 and the order is 2, 3, 1, 4, 0. The bounds tests drop steps
    // that leave the board, and d > 0 keeps the middle row from being listed twice.
    for (int d = 0; d < height; ++d) {
        if (mid + d < height) rows.push_back(mid + d);
        if (d > 0 && mid - d >= 0) rows.push_back(mid - d);
    }
    return rows;
}
}  // namespace

void LevelLesson::Begin() { StartTask(Run()); }

void LevelLesson::Say(const char* line) {
    if (text) text->text = Tr(line);
    context().changed = true;
}

// A negative cell hides the hand and, while the gate is on, blocks taps on every real cell. The
// old tap loop is stopped first so that two never scale the hand together.
void LevelLesson::PointAt(int cell) {
    target_ = cell;
    if (hand) hand->gameObject()->SetActive(cell >= 0);
    if (tapTask_) StopTask(tapTask_);
    if (cell >= 0) tapTask_ = StartTask(TapLoop());
    context().changed = true;
}

// Lays '-', '|', '-' of one colour in the three middle columns of a row, and returns the cell of
// the '|', or -1 if no row works. With width 7, x0 is 2, so row 4 gives cell 3 + 4 * 7 = 31.
int LevelLesson::ArrangeTurn() {
    const int w = board->width(), h = board->height();
    if (w < 3 || !board->level) return -1;
    const int x0 = w / 2 - 1;
    for (int y : RowsFromTheMiddle(h)) {
        bool plain = true;
        for (int x = x0; x < x0 + 3; ++x)
            plain = plain && GameBoard::IsNormalCandy(board->GetTile(x, y)) &&
                    board->CellElement(x, y) == ElementType::None;
        if (!plain) continue;
        // Kept as tokens so the row can be put back if every colour fails; between colours the
        // next placement simply overwrites the last.
        std::string before[3];
        for (int i = 0; i < 3; ++i) before[i] = BoardText::PieceToken(*board, x0 + i, y);
        for (CandyColor colour : board->level->availableColors) {
            BoardText::Place(*board, x0, y, Token(colour, '-'));
            BoardText::Place(*board, x0 + 1, y, Token(colour, '|'));
            BoardText::Place(*board, x0 + 2, y, Token(colour, '-'));
            // Nothing may match before the tap.
            if (board->FindMatches().empty()) return x0 + 1 + y * w;
        }
        for (int i = 0; i < 3; ++i) BoardText::Place(*board, x0 + i, y, before[i]);
    }
    return -1;
}

// Turns one plain candy into an 'h' piece of its own colour without causing a match, and returns
// its cell, or -1 with the board as it was.
int LevelLesson::PlaceStriped() {
    const int w = board->width(), h = board->height();
    for (int y : RowsFromTheMiddle(h)) {
        for (int dx = 0; dx < w; ++dx) {
            // Starts at the middle column and wraps round: width 7 gives 3, 4, 5, 6, 0, 1, 2.
            const int x = (w / 2 + dx) % w;
            GameObject* piece = board->GetTile(x, y);
            if (!GameBoard::IsNormalCandy(piece) || board->CellElement(x, y) != ElementType::None) continue;
            const std::string before = BoardText::PieceToken(*board, x, y);
            BoardText::Place(*board, x, y, Token(piece->GetComponent<Candy>()->color, 'h'));
            if (board->FindMatches().empty()) return x + y * w;
            BoardText::Place(*board, x, y, before);
        }
    }
    return -1;
}

// Loops without end; PointAt stops it.
Task LevelLesson::TapLoop() {
    GameObject* g = hand ? hand->gameObject() : nullptr;
    if (!g) co_return;
    for (;;) {
        co_await Wait(kTapPeriod * 0.5f);
        context().tweens.Scale(g, {0.85f, 0.85f}, 0.12f);
        co_await Wait(0.2f);
        context().tweens.Scale(g, {1, 1}, 0.12f);
        // The three waits add up to kTapPeriod, which must be at least 0.4 for this one not to be
        // negative.
        co_await Wait(kTapPeriod * 0.5f - 0.2f);
    }
}

Task LevelLesson::Run() {
    if (!board || !scene) {
        End();
        co_return;
    }
    // 1. A turn that makes a line.
    step_ = Step::Turn;
    board->ClearSuggestedMatch();
    const int turn = ArrangeTurn();
    if (turn < 0) {
        End();
        co_return;
    }
    // The tiles were just changed by hand, so the swap list has to be worked out again.
    board->possibleSwaps = board->DetectPossibleSwaps(false);
    gate_ = Handle<GameBoard>(board);
    // The callback captures this lesson, so it must come off the board before the lesson is
    // destroyed.
    board->tapAllowed = [this](int cell) { return cell == target_; };
    Say(kTurnText);
    PointAt(turn);
    // The pointer is only compared, never followed, so it does not matter if the piece is
    // destroyed meanwhile.
    GameObject* link = board->tiles[static_cast<size_t>(turn)];
    while (board->tiles[static_cast<size_t>(turn)] == link && !scene->gameFinished) {
        QuietHint();
        co_await NextFrame();
    }
    // No cell passes the gate while the board settles and popups close.
    PointAt(-1);
    while (!(board->AtRest() && !scene->HasOpenPopup()) && !scene->gameFinished) co_await NextFrame();
    // A game that ends during the first step closes the lesson without marking it done.
    if (scene->gameFinished) {
        End();
        co_return;
    }
    // 2. A special link that fires when tapped.
    step_ = Step::Special;
    board->ClearSuggestedMatch();
    const int special = PlaceStriped();
    // With no place for a special piece this step is passed over, and the lesson still counts as
    // done.
    if (special >= 0) {
        board->possibleSwaps = board->DetectPossibleSwaps(false);
        Say(kSpecialText);
        PointAt(special);
        GameObject* striped = board->tiles[static_cast<size_t>(special)];
        while (board->tiles[static_cast<size_t>(special)] == striped && !scene->gameFinished) {
            QuietHint();
            co_await NextFrame();
        }
        PointAt(-1);
        while (!(board->AtRest() && !scene->HasOpenPopup()) && !scene->gameFinished) co_await NextFrame();
    }
    // 3. Free play.
    step_ = Step::Free;
    Release();
    Popups::Teaching::MarkLessonDone(context());
    if (skipButton) skipButton->SetActive(false);
    Say(kFreeText);
    co_await Wait(kFreeTextTime);
    End();
}

void LevelLesson::QuietHint() {
    // The hand shows the way: the board's own hint would point elsewhere.
    if (!board->suggestedMatch.empty()) board->ClearSuggestedMatch();
}

void LevelLesson::Release() {
    // Several exits arrive here in turn; only the first acts, so a later one cannot clear a
    // tapAllowed set by other code since.
    if (released_) return;
    released_ = true;
    target_ = -1;
    if (GameBoard* gated = gate_.Get()) gated->tapAllowed = nullptr;
}

// Skipping also marks the lesson done.
void LevelLesson::Skip() {
    Release();
    Popups::Teaching::MarkLessonDone(context());
    End();
}

void LevelLesson::End() {
    Release();
    if (hand) hand->gameObject()->SetActive(false);
    context().changed = true;
    context().Destroy(gameObject());
}

// Covers a lesson destroyed without going through End.
void LevelLesson::OnDestroy() { Release(); }

// Converts the target tile from world to screen to canvas each frame, so the hand stays on it when
// the camera or window changes.
void LevelLesson::LateUpdate() {
    if (!hand || target_ < 0 || !board || static_cast<size_t>(target_) >= board->tilePositions.size()) return;
    Camera* camera = context().mainCamera;
    Canvas* canvas = hand->canvas();
    if (!camera || !canvas) return;
    const Vec2 screen = camera->WorldToScreenPoint(board->tilePositions[static_cast<size_t>(target_)]);
    const Vec2 p = canvas->ScreenToCanvas(screen);
    // Writes only on a real move, so a still hand does not flag a change every frame.
    if (!(hand->CanvasPosition() == p)) {
        hand->SetCanvasPosition(p);
        context().changed = true;
    }
}

}  // namespace Quillfen::Game::Scenes
