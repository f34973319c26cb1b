#pragma once
#include <optional>
#include <string>

namespace Quillfen::Game::Common {

class GameBoard;

// The rules the board keeps between frames. Nothing when they all hold, else
// the first broken rule in words.
//  - once no fall tween runs, every piece in `tiles` stands at its own index
//    with matching x and y, is active and belongs to this board;
//  - no piece stands in two cells;
//  - every copy a piece or layer pool made is either back in its pool
//    (switched off) or in use on the board (switched on), none lost;
//  - at rest (no gravity step pending) input is unlocked.
std::optional<std::string> CheckBoardInvariants(const GameBoard& board);

}  // namespace Quillfen::Game::Common
