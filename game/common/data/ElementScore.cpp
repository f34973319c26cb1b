/*
 * Turns a layer's score entry into text, kind name before points.
 */
#include "game/common/data/ElementScore.h"

#include <fmt/format.h>

namespace Quillfen::Game::Common {

// The Common:: qualifier is needed because the member ToString hides the free function here.
std::string ElementScore::ToString() const { return fmt::format("{}: {}", Common::ToString(type), score); }

}  // namespace Quillfen::Game::Common
