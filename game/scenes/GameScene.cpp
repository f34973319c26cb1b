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

void GameScene::Update() {
    if (gameStarted && !gameFinished && gameBoard) gameBoard->HandleInput();
}

void GameScene::StartGame() {
    gameStarted = true;
    if (gameBoard) gameBoard->StartGame();
}

void GameScene::ShowComplimentText(Common::ComplimentType type) {
    complimentsShown[static_cast<int>(type)] += 1;
}

void GameScene::OpenRegenerateNotice() { regenerateNotices += 1; }

}  // namespace Quillfen::Game::Scenes
