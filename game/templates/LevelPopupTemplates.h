#pragma once

namespace Quillfen::Engine {
class Context;
}

namespace Quillfen::Game::Templates {

// The popups of a level and the framework's message popups: "Popups/StartGamePopup",
// "Popups/LevelGoalsPopup", "Popups/WinPopup", "Popups/LosePopup",
// "Popups/NoMovesOrTimePopup", "Popups/SpecialCandiesAwardPopup", "Popups/RegenLevelPopup",
// "Popups/InGameSettingsPopup", "Popups/ExitGamePopup", "Popups/AlertPopup",
// "Popups/ConfirmPopup", "Popups/LoadingPopup".
void RegisterLevelPopups(Engine::Context& ctx);

}  // namespace Quillfen::Game::Templates
