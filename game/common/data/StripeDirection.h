#pragma once
#include <cstdint>

namespace Quillfen::Game::Common {

// Which line a striped link clears.
enum class StripeDirection : std::int32_t { Horizontal = 0, Vertical = 1 };

}  // namespace Quillfen::Game::Common
