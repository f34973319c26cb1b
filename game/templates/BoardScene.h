#pragma once
#include <functional>
#include <memory>

#include "engine/Context.h"

namespace Quillfen::Game::Common {
class GameBoard;
struct Level;
}

namespace Quillfen::Game::Templates {

// The scene of one level: camera, board with its pools, the in-game interface
// and the scene controller. Builds the board of `level` at once.
// With a source, the board reads its level from there (a tool's file) instead.
Common::GameBoard* BuildBoardScene(Engine::Context& ctx, int level,
                                   std::function<std::unique_ptr<Common::Level>()> source = {});

}  // namespace Quillfen::Game::Templates
