#pragma once
#include "engine/i18n/Translate.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"

namespace Quillfen::Engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace Quillfen::Engine
#include "game/common/board/GameBoard.h"

namespace Quillfen::Game::Scenes {

class GameScene;

// The first level's guided lesson, over the board while it is played: the hand
// taps a link that the lesson has laid out, a line of text says what happens,
// and the board takes only that tap; then a striped link to fire; then free
// play. "Skip" ends it at once. Finished or skipped, it is stored as done.
class LevelLesson : public Engine::Behaviour {
public:
    static constexpr const char* kTurnText =
        N_("Tap the link under the hand to turn it: three links of one colour lying along a line explode!");
    static constexpr const char* kSpecialText = N_("This striped link is special: tap it and it clears its whole row!");
    static constexpr const char* kFreeText =
        N_("Well done! A turn that makes no line costs no move. Now reach the goal!");
    // How long the last text stays once free play has begun.
    static constexpr float kFreeTextTime = 5.0f;
    // The hand taps once in this time.
    static constexpr float kTapPeriod = 1.4f;

    enum class Step { Turn, Special, Free };

    GameScene* scene = nullptr;
    Common::GameBoard* board = nullptr;
    Engine::RectTransform* hand = nullptr;
    Engine::Text* text = nullptr;
    Engine::GameObject* skipButton = nullptr;

    // Starts the lesson on the board at rest.
    void Begin();
    void Skip();
    Step step() const { return step_; }
    // The cell the lesson waits for, or -1 in free play.
    int targetCell() const { return target_; }

    void LateUpdate() override;
    void OnDestroy() override;

private:
    Engine::Task Run();
    Engine::Task TapLoop();
    // Lays out two lying links and a standing one between them, all of one
    // colour, in the middle of the board; returns the standing link's cell, or -1.
    int ArrangeTurn();
    // Puts a striped link near the middle of the board; its cell, or -1.
    int PlaceStriped();
    void Say(const char* line);
    void QuietHint();
    void PointAt(int cell);
    void Release();
    void End();
    Step step_ = Step::Turn;
    int target_ = -1;
    bool released_ = false;
    Engine::TaskHandle tapTask_;
    Engine::Handle<Common::GameBoard> gate_;  // the board whose taps the lesson holds
};

}  // namespace Quillfen::Game::Scenes
