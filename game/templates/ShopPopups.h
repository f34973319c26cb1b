#pragma once

namespace Quillfen::Engine {
class Context;
class Transform;
}  // namespace Quillfen::Engine
namespace Quillfen::Game::UI {
class BuyCoinsBar;
class BuyLivesBar;
}  // namespace Quillfen::Game::UI

namespace Quillfen::Game::Templates {

// The shops and the economy's bars: "Popups/BuyLivesPopup",
// "Popups/BuyCoinsPopup" (with its rows, "Popups/IapRow"),
// "Popups/BuyBoostersPopup", "UI/BuyCoinsBar" and "UI/BuyLivesBar".
void RegisterShopPopups(Engine::Context& ctx);

// The bars for a map or menu layout: 420 x 120 canvas units, anchored by their
// centre at the parent's top centre plus `x`, `y` (y up).
UI::BuyCoinsBar* MakeBuyCoinsBar(Engine::Transform* parent, float x, float y);
UI::BuyLivesBar* MakeBuyLivesBar(Engine::Transform* parent, float x, float y);

}  // namespace Quillfen::Game::Templates
