#pragma once
#include <filesystem>

namespace Quillfen::Engine {
class Context;
}

namespace Quillfen::Game::Templates {

// One frame of the game's fixed step (virtual time runs in these).
inline constexpr float kFrameTime = 1.0f / 60.0f;

// Every template of the game: managers, switchboard, music, pieces, popups.
void RegisterGameTemplates(Engine::Context& ctx);

// A context set up the way every headless run needs it (the bot, the scenario
// runner, the tools): no window, the assets at root, the templates, and the
// sound switchboard (it keeps the log of requested sounds).
void SetUpHeadless(Engine::Context& ctx, const std::filesystem::path& assetsRoot);

}  // namespace Quillfen::Game::Templates
