#include "game/scenes/GameScene.h"

#include "game/common/GameBoard.h"

namespace Quillfen::Game::Scenes {

void GameScene::CheckEndGame() {
    if (gameFinished || !gameBoard || !gameBoard->level) return;
    bool allComplete = true;
    for (const auto& goal : gameBoard->level->goals)
        if (goal && !goal->IsComplete(gameBoard->gameState)) allComplete = false;
    if (allComplete) {
        gameFinished = true;
        won = true;
        gameBoard->EndGame();
    } else if (gameBoard->currentLimit <= 0) {
        gameFinished = true;
        won = false;
        gameBoard->EndGame();
    }
}

}  // namespace Quillfen::Game::Scenes
