#pragma once
#include "engine/Behaviour.h"

namespace Quillfen::Game::Common {
class GameBoard;
}

namespace Quillfen::Game::Scenes {

// Runs one level from the start of play to a win or a loss.
class GameScene : public Engine::Behaviour {
public:
    Common::GameBoard* gameBoard = nullptr;
    bool gameStarted = false;
    bool gameFinished = false;
    bool won = false;

    // Declares a win when every goal is complete, a loss when the limit has run out.
    void CheckEndGame();
};

}  // namespace Quillfen::Game::Scenes
