#pragma once
#include "engine/scene/Context.h"

namespace Quillfen::Game::Templates {

// Sounds the switchboard registers at start (the interface's own); the board
// adds and removes its own list.
const std::vector<std::string>& InterfaceSounds();
const std::vector<std::string>& BoardSounds();

// Registers "Game/PuzzleMatchManager", "Core/SoundManager" and "Core/BackgroundMusic".
void RegisterCoreTemplates(Engine::Context& ctx);

}  // namespace Quillfen::Game::Templates
