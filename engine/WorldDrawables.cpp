#include "engine/WorldDrawables.h"

#include <algorithm>
#include <memory>

namespace Quillfen::Engine {

WorldDrawables& WorldDrawables::Of(Context& ctx) {
    if (auto* s = ctx.GetSystem<WorldDrawables>()) return *s;
    auto owned = std::make_unique<WorldDrawables>();
    WorldDrawables* raw = owned.get();
    ctx.AddSystem(std::move(owned));
    return *raw;
}

void WorldDrawables::Remove(const Component* c) {
    // Pieces leave from anywhere; the newest are the likeliest to go first.
    auto it = std::find(live_.rbegin(), live_.rend(), c);
    if (it != live_.rend()) live_.erase(std::next(it).base());
}

}  // namespace Quillfen::Engine
