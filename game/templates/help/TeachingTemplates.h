#pragma once

namespace Quillfen::Engine {
class Context;
}

namespace Quillfen::Game::Templates {

// What teaches the game: "Popups/FeatureCardPopup", "Popups/HowToPlayPopup" and
// the first level's lesson over the board, "UI/LevelLesson".
void RegisterTeachingTemplates(Engine::Context& ctx);

}  // namespace Quillfen::Game::Templates
