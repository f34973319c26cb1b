#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/common/data/Enums.h"

namespace Quillfen::Game::Common {
struct LevelTile;
}

namespace Quillfen::Game::Editor {

// What a click of the editor paints on a cell: a piece (which keeps the cell's
// layer) or a layer (which keeps the cell's piece).
struct Brush {
    enum class Kind { Link, RandomLink, Special, Blocker, Collectable, Hole, Empty, Layer };
    Kind kind = Kind::RandomLink;
    int value = 0;        // CandyType, SpecialCandyType, SpecialBlockType,
                          // CollectableType or ElementType
    bool rotate = false;  // a link lying horizontally
    std::string group;    // the palette's heading ("Links", "Layers" ...)
    std::string label;    // what the designer reads ("Padlock")
    std::string key;      // its shortcut, as Engine::Input names keys ("P", "Shift+1")
    std::string hint;     // one line on what it is

    // The cell as it is after a click: `cell` may be null (a cell with nothing).
    std::unique_ptr<Common::LevelTile> Apply(const Common::LevelTile* cell) const;
    // A layer brush keeps the piece and changes what lies under (or over) it.
    bool IsLayer() const { return kind == Kind::Layer; }
};

// Every brush of the palette, in the palette's order: links of the six colours
// lying vertically (1-6) and horizontally (Shift+1-6), a random link (R), the
// specials, the blockers, holes and empty cells, the collectables, and the
// layers with their strengths.
const std::vector<Brush>& Palette();

// The brush a key names, or null.
const Brush* BrushForKey(const std::string& key);

// What a right click leaves: a random link without a layer, the cell a new
// board is made of.
std::unique_ptr<Common::LevelTile> DefaultCell();

// The cell in words, for the status line ("Red link, horizontal, on ice").
std::string DescribeCell(const Common::LevelTile* cell);

}  // namespace Quillfen::Game::Editor
