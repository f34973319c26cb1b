#pragma once

namespace Quillfen::Engine {
class RectTransform;
}

namespace Quillfen::Game::UI {

// Coins the player collects fly to the counter that shows them: a few coin pictures
// leave `from` one after another, arc over to `to` and make it pop as they land. Only
// a picture: the balance itself has changed already. With reduced motion the counter
// only pops; in a game that is never drawn nothing happens.
namespace CoinFlight {
inline constexpr float kFlightTime = 0.55f;  // seconds for one coin
inline constexpr float kStagger = 0.07f;     // between two coins
inline constexpr int kMostCoins = 8;

// How many coin pictures an amount sends (at least 3, at most kMostCoins).
int CoinsFor(int amount);
// Sends them; returns how many left (0 when either end is on no canvas).
int Launch(Engine::RectTransform* from, Engine::RectTransform* to, int amount);
}  // namespace CoinFlight

}  // namespace Quillfen::Game::UI
