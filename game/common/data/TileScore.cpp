/*
 * Formats a score entry as its kind, then its points.
 */
#include "game/common/data/TileScore.h"

#include <fmt/format.h>

namespace Quillfen::Game::Common {

std::string TileScore::ToString() const { return fmt::format("{}: {}", Common::ToString(type), score); }

}  // namespace Quillfen::Game::Common
