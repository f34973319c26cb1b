#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/common/data/Enums.h"

namespace Quillfen::Engine {
class GameObject;
}

namespace Quillfen::Game::Common {

class GameBoard;
struct Level;

// The board as text: one row per line, top row first, two characters a cell
// separated by single spaces, then an empty line and the layers in the same
// shape. Tests, bug reports and level designers share it.
//   links     B| R- G+   colour B G O P R Y; | vertical, - horizontal, + both
//   specials  Bh Bv Bw   striped clearing its row (h) or column (v), wrapped; ** colour bomb
//   blockers  PL MM UB   padlock, marshmallow, unbreakable
//   others    CH WM      cherry, watermelon;  .. empty cell;  ## hole
//   layers    .. HO IC S1 S2
namespace BoardText {

struct Grid {
    int width = 0;
    int height = 0;
    std::vector<std::string> pieces;  // row-major tokens
    std::vector<std::string> layers;  // empty when the text gives none
};

// The token of one cell's piece ("B|", "..", "##" for a hole).
std::string PieceToken(const GameBoard& board, int x, int y);
std::string LayerToken(ElementType element);
std::string Print(const GameBoard& board);

// Reads rows of tokens. On failure returns nothing and sets error to
// "line N: reason" (N counted from firstLine).
std::optional<Grid> Parse(const std::vector<std::string>& lines, std::string& error, int firstLine = 1);
bool IsPieceToken(const std::string& token);
// A line without its comment: in a board row "##" is a hole; a comment starts at any other
// word that starts with '#'.
std::string StripComment(const std::string& line);
bool IsLayerToken(const std::string& token);

// A level record of the grid's size whose cells hold only the layers and the
// holes (the pieces are placed by Apply): 30 moves, all six colours, and one
// goal out of reach so that play goes on.
Level MakeLevel(const Grid& grid);
// Replaces the piece of every cell (and, when the grid has layers, the layers).
// Holes are taken from the level record; a piece token on a hole is an error.
bool Apply(GameBoard& board, const Grid& grid, std::string& error);
// Puts one piece (replacing what stands there). False for an unknown token.
bool Place(GameBoard& board, int x, int y, const std::string& token);

}  // namespace BoardText
}  // namespace Quillfen::Game::Common
