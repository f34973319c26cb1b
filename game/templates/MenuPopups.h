#pragma once

namespace Quillfen::Engine {
class Context;
}

namespace Quillfen::Game::Templates {

// The popups of the home scene and the map: "Popups/SettingsPopup",
// "Popups/DailyBonusPopup", "Popups/SpinWheelPopup", "Popups/SpinWheelPrizePopup".
void RegisterMenuPopups(Engine::Context& ctx);

}  // namespace Quillfen::Game::Templates
