#pragma once
#include "engine/Behaviour.h"
#include "game/common/board/GameBoardHost.h"

namespace Quillfen::Engine {
class Text;
}
namespace Quillfen::Game::Common {
class GameBoard;
}

namespace Quillfen::Game::Scenes {

// Runs one level from the start of play to a win or a loss.
class GameScene : public Engine::Behaviour, public Common::GameBoardHost {
public:
    Common::GameBoard* gameBoard = nullptr;
    // Set by the layout: the praise after long cascades and the reshuffle notice.
    Engine::Text* complimentText = nullptr;
    Engine::Text* noticeText = nullptr;
    bool gameStarted = false;
    bool gameFinished = false;
    bool won = false;

    // Declares a win when every goal is complete, a loss when the limit has run out
    // or the board is left without a move that reshuffles could mend.
    void CheckEndGame() override;
    // Each frame of play the board gets the pointer.
    void Update() override;
    void StartGame();
    void ShowComplimentText(Common::ComplimentType type) override;
    // The notice shown while the board reshuffles a position with no moves.
    void OpenRegenerateNotice() override;
    void OpenWinPopup() override {}
    void DisableBoosterMode() override {}

    // What has been shown, for scenarios and tests.
    int complimentsShown[3] = {0, 0, 0};
    int regenerateNotices = 0;
};

}  // namespace Quillfen::Game::Scenes
