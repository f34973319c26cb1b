#include "engine/render/WorldDrawables.h"

#include <algorithm>
#include <iterator>

namespace Quillfen::Engine {

void WorldDrawables::Remove(const Component* c) {
    // Pieces leave from anywhere; the newest are the likeliest to go first.
    auto it = std::find(live_.rbegin(), live_.rend(), c);
    if (it != live_.rend()) live_.erase(std::next(it).base());
}

}  // namespace Quillfen::Engine
