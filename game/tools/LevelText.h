#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "game/common/data/Level.h"

namespace Quillfen::Game::Tools {

// A level as text, for a designer's text editor: the settings one a line by the level file's
// own key names, the goals one a line, then the board in the board text that `dump` and
// scenarios use, and its layers after an empty line.
//
//   note Plain matches: reach a score.
//   id 1
//   limitType Moves
//   limit 20
//   availableColors Blue Green Orange Red
//   score1 1200
//   ...
//   availableBoosters Lollipop=true Bomb=true Switch=false ColorBomb=true
//   goal CollectCandyGoal candyType=Blue amount=20
//
//   board
//   ?? ?? B- ##
//   PL ?? Bh ..
//
//   .. IC IC ..
//   .. HO .. ..
//
// Board cells: `??` a random link; `B|` `B-` a link of a colour standing or lying; `Bh`
// (any colour), `Gv`, `Ow` and `**` the special links a level can place; `PL` `MM` `UB`
// blockers; `CH` `WM` collectables; `..` a cell with no piece; `##` a hole. `#` starts a comment.
namespace LevelText {

std::string Write(Common::Level& level);

// Reads a level text. On failure returns null and sets error to "line N: reason".
std::unique_ptr<Common::Level> Read(std::string_view text, std::string& error);

}  // namespace LevelText
}  // namespace Quillfen::Game::Tools
