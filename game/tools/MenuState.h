#pragma once
#include <string>

namespace Quillfen::Engine {
class Context;
}

namespace Quillfen::Game::Tools {

// One line of JSON with what the player sees around the board: the scene, its
// open popups (top last) and what they show, the map's buttons and avatar, the
// home scene's switches, the cursor, coins and lives.
std::string MenuState(Engine::Context& ctx);

}  // namespace Quillfen::Game::Tools
