#pragma once
#include <cstdint>

namespace Quillfen::Game::Common {

// Praise for long cascades.
enum class ComplimentType : int32_t { Good = 0, Super = 1, Yummy = 2 };

}  // namespace Quillfen::Game::Common
