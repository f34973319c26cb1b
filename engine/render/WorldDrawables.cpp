#include "engine/render/WorldDrawables.h"

#include <algorithm>

namespace Quillfen::Engine {

void WorldDrawables::Remove(const Component* c) {
    // Pieces leave from anywhere; the newest are the likeliest to go first. The last
    // one takes the place left: the frame sorts what it draws (sorting order, then
    // creation order), so the list's own order counts for nothing.
    auto it = std::find(live_.rbegin(), live_.rend(), c);
    if (it == live_.rend()) return;
    *it = live_.back();
    live_.pop_back();
}

}  // namespace Quillfen::Engine
