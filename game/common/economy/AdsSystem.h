#pragma once
#include "engine/scene/Behaviour.h"

namespace Quillfen::Game::Common {

// Adverts: there are none. Nothing is contacted, nothing is shown, and the
// advert fields of the configuration are not read.
class AdsSystem : public Engine::Behaviour {};

}  // namespace Quillfen::Game::Common
