#pragma once

namespace Quillfen::Game::Common {
struct Level;
class GameUi;
}  // namespace Quillfen::Game::Common

namespace Quillfen::Game::Popups {

// What the level popups ask of the scene a level is played in (the game scene
// implements it; the popups sit below the scenes and only know this).
class LevelPlayHost {
public:
    virtual void StartGame() = 0;
    virtual void RestartGame() = 0;
    virtual void Continue() = 0;
    virtual void OpenLosePopup() = 0;
    // Opens the continue offer again (after the coins shop closes).
    virtual void OpenNoMovesOrTimePopup() = 0;
    virtual Common::Level* PlayedLevel() const = 0;

protected:
    ~LevelPlayHost() = default;
};

}  // namespace Quillfen::Game::Popups
