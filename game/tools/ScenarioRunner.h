#pragma once
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Object.h"

namespace Quillfen::Engine {
class Context;
class Platform;
}  // namespace Quillfen::Engine
namespace Quillfen::Game::Common {
class GameBoard;
struct Level;
}  // namespace Quillfen::Game::Common

namespace Quillfen::Game::Tools {

namespace ScenarioScript {
struct Step;
}

// Runs a scenario: one command a line, '#' starts a comment. The whole text is read first
// (ScenarioScript, where the commands and the kinds of their arguments are listed); a
// malformed line stops the run before anything is played.
//   seed N            seeds both generators
//   level LEVEL       builds LEVEL (a number or a level file, looked up beside the
//                     scenario first) and starts play
//   board             then the rows of the board text (and, after an empty
//                     line, the layer rows): replaces every cell. A board of
//                     another size keeps the level's rules (limit, goals,
//                     colours) on cells of its own. The hint timer starts anew.
//   place X Y TOKEN   puts one piece
//   tap X Y           presses and releases over a cell, through the real input
//   press X Y | move X Y | release
//   key NAME          one key press through the keyboard focus (Up, Down, Left,
//                     Right, Tab, Shift+Tab, Return, Space, Escape; gamepad A, B,
//                     DPadUp, ...); the first key shows the focus without acting
//   setting NAME 0|1  reduced_motion or high_contrast for this run (not stored); tutorial:
//                     the first level's lesson and the cards of new features show as
//                     in the game (a scenario runs without them until it asks)
//   wait S            advances S seconds (0 to 3600) in frames of 1/60 s
//   settle            advances until the board is at rest (at most 60 s)
//   dump              prints the board, the layers and a line of state as JSON
//                     (after the sounds: the compliments shown, the cells of the
//                     hint and the reshuffle notices opened)
//   clock YYYY-MM-DD HH:MM:SS
//                     sets the local wall clock (lives, daily bonus, prize
//                     wheel) to that local time; frames move it on from there.
//                     A run starts at kDefaultClock.
//   pause | resume    the application goes to the background or comes back
//   quit              the application's quit hooks run (the quit penalty)
//   screenshot FILE   draws the frame as the player sees it into a PNG
//   open LEVEL        builds LEVEL as a player meets it: the goals popup, play after 2.4 s
//   click NAME        clicks the top-most visible, interactable button whose label,
//                     operation ("OnPlayButtonPressed") or object name is NAME, at its centre through
//                     the real pointer path, and runs the 0.1 s until it fires
//   pref KEY [VALUE]  stores a preference (text for the keys that hold text, an
//                     integer otherwise), or prints its stored value
//   popup NAME        opens "Popups/NAME" on the running scene, as its template builds it
//   screen W H        resizes the screen (a window of another shape) for what follows
//   ui                prints {"scene", "popups" (bottom first), "texts" (visible, top
//                     to bottom), "prefs"} as one JSON line
//                     (a control's object name also does: "Level3", "SoundSlider",
//                     which is flipped); "pref KEY -" deletes a preference
//   start             begins as the game does: start-up, then the home scene
//   scene NAME        changes scene through its fade and waits until it is done
//   back              the back key (Esc)
//   menu              prints the home scene's switches, the map's buttons and
//                     avatar, the menus' popups, coins and lives as one JSON line
//   autoplay          the bot plays the open level to its end
// The board's rules are checked after every frame, and after every command that
// no sound was asked for that is not registered (it would be silent).
class ScenarioRunner {
public:
    // 2026-01-01 12:00:00 UTC, in seconds since 1970.
    static constexpr long long kDefaultClock = 1767268800;
    ScenarioRunner(std::filesystem::path assetsRoot, std::ostream& out, std::ostream& err);
    ~ScenarioRunner();

    // Returns the exit status: 0, or 1 for a malformed line, a failed command
    // or a broken rule.
    int Run(const std::vector<std::string>& lines);
    int RunFile(const std::filesystem::path& file);

    bool checkInvariants = true;
    Engine::Context& context() { return *ctx_; }
    Common::GameBoard* board() const { return board_; }

private:
    bool RunStep(const ScenarioScript::Step& step);
    bool Step();
    bool SettleTransition();
    bool Autoplay(std::string& error);
    bool AtRest() const;
    void Dump();
    bool Click(const std::string& name, std::string& error);
    void PrintPref(const std::string& key);
    void PrintUi();
    bool Fail(int line, const std::string& message);

    std::filesystem::path assets_;
    std::ostream& out_;
    std::ostream& err_;
    std::unique_ptr<Engine::Context> ctx_;
    std::string language_;  // the language in use before the run
    // A fresh record of the level named by the last "level" command.
    std::function<std::unique_ptr<Common::Level>()> rules_;
    std::unique_ptr<Engine::Platform> screen_;  // made on the first screenshot
    Common::GameBoard* board_ = nullptr;
    std::filesystem::path baseDir_;  // the scenario file's folder
    bool broken_ = false;
    int line_ = 0;  // the line being run, for errors met during its frames
};

}  // namespace Quillfen::Game::Tools
