#pragma once
#include <optional>
#include <string>
#include <vector>

namespace Quillfen::Game::Common {
struct Level;
}

namespace Quillfen::Game::Editor {

// One message of the level's checks, as the editor shows it beside the board.
struct CheckMessage {
    bool error = true;  // false: a warning (the level plays, hardly as meant)
    std::string path;   // the JSON path of what it is about ("/tiles/12/type", "/goals/1")
    std::string text;   // the reason
    int cell = -1;      // the cell it points at (its index), -1 when it is about a setting
    // Every cell it is about (a run of cells no refill reaches is one message): `cell` first.
    std::vector<int> cells;

    // Where it points, in the designer's words: "cell 4, 2" (column, row from 1),
    // "goal 2", "limit", "level".
    std::string Where(int width) const;
};

// The cell a JSON path is about ("/tiles/12/elementType" -> 12), -1 for any
// other path.
int CellOfPath(const std::string& path);

// The game's own checks of a level (Level::CheckConsistency: what the board and
// the interface rely on; the id against the file's number when it has one),
// errors first.
std::vector<CheckMessage> CheckLevel(const Common::Level& level, std::optional<int> fileNumber);

}  // namespace Quillfen::Game::Editor
