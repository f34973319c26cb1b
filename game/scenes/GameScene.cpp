#include "engine/Context.h"
#include "game/scenes/GameScene.h"

#include "core/SoundManager.h"
#include "engine/ui/Text.h"
#include "game/common/board/GameBoard.h"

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
    } else if (gameBoard->currentLimit <= 0 || gameBoard->stuck) {
        gameFinished = true;
        won = false;
        gameBoard->EndGame();
    }
}

void GameScene::Update() {
    // The reshuffle notice stands in front of the board like a popup: no taps.
    if (noticeText && noticeText->gameObject()->activeSelf()) return;
    if (gameStarted && !gameFinished && gameBoard) gameBoard->HandleInput();
}

void GameScene::StartGame() {
    gameStarted = true;
    if (gameBoard) gameBoard->StartGame();
}

namespace {
// Pops a text in, holds it, then fades it out.
void Flash(Engine::Text* text, const std::string& message, float hold) {
    using namespace Engine;
    if (!text) return;
    GameObject* g = text->gameObject();
    Tween::CancelAll(g);
    text->text = message;
    text->color.a = 1.0f;
    g->SetActive(true);
    g->transform()->localScale = {0.2f, 0.2f};
    Tween::Scale(g, {1.0f, 1.0f}, 0.35f).SetEase(Ease::OutBack);
    Tween::Value(g, 1.0f, 0.0f, 0.3f).SetDelay(0.35f + hold).OnUpdate([text](float a) {
        text->color.a = a;
        text->context().changed = true;
    }).OnComplete([g] { g->SetActive(false); });
}
}  // namespace

void GameScene::ShowComplimentText(Common::ComplimentType type) {
    if (gameFinished) return;
    complimentsShown[static_cast<int>(type)] += 1;
    static const char* const kWords[] = {"Good!", "Super!", "Yummy!"};
    Flash(complimentText, kWords[static_cast<int>(type)], 0.6f);
    if (auto* sounds = Core::SoundManager::instance()) sounds->PlaySound("ComplimentText", false);
}

void GameScene::OpenRegenerateNotice() {
    regenerateNotices += 1;
    Flash(noticeText, "No more moves!\nShuffling...", 0.8f);
}

}  // namespace Quillfen::Game::Scenes
