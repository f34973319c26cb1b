#pragma once
#include <string>
#include <vector>

#include "engine/scene/Context.h"

namespace Quillfen::Game::Common {
class TilePool;
class FxPool;
}  // namespace Quillfen::Game::Common

namespace Quillfen::Game::Templates {

// Registers every piece, layer, decoration and effect under "Game/<Name>"
// ("Game/BlueCandy", "Game/Chocolate", "Game/BlueCandyExplosion", ...).
void RegisterPieceTemplates(Engine::Context& ctx);

// The sprites the pieces, layers and cells of the board are drawn with, as the templates
// above name them: without one of them, pieces of the board are invisible.
std::vector<std::string> PiecePictures();

// Builds the TilePool and FxPool objects with one child pool per template,
// under `parent`. The pools are not initialised; the board does that.
struct BoardPools {
    Common::TilePool* tilePool = nullptr;
    Common::FxPool* fxPool = nullptr;
};
BoardPools BuildBoardPools(Engine::Context& ctx, Engine::Transform* parent);

}  // namespace Quillfen::Game::Templates
