#pragma once
#include <functional>
#include <memory>

#include "engine/scene/Context.h"

namespace Quillfen::Game::Common {
class GameBoard;
struct Level;
struct GameConfiguration;
}  // namespace Quillfen::Game::Common

namespace Quillfen::Game::Templates {

// The scene of one level: camera, board with its pools, the in-game interface,
// the popups' canvas and the scene controller "GameScene". Builds the board of
// `level` at once. With a source, the board reads its level from there (a
// tool's file) instead. With `holdStart` play waits for the caller's StartGame (a
// replay starts it in the frame the game started). Play starts at once, or, with `showGoals`, the way a
// player meets it: after the goals popup.
Common::GameBoard* BuildBoardScene(Engine::Context& ctx, int level,
                                   std::function<std::unique_ptr<Common::Level>()> source = {}, bool showGoals = false,
                                   std::function<Common::GameConfiguration()> configuration = {},
                                   bool holdStart = false);

// The scene "GameScene": the level the player chose, met through its goals popup.
void RegisterGameScene(Engine::Context& ctx);

// Registers "UI/GoalUiElement" and "UI/ComplimentText".
void RegisterHudTemplates(Engine::Context& ctx);

}  // namespace Quillfen::Game::Templates
