#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/Draw.h"

namespace Quillfen::Engine {

class Context;
class SpriteRenderer;
class ParticleSystem;

// Turns a context's frame into draw items: the main camera's background, the
// world (sprites and particles by sortingOrder, equal orders in creation
// order), then every engine system's interface items in the order the
// systems were added.
class DrawListBuilder {
public:
    void Build(Context& ctx, DrawList& out);

private:
    struct WorldEntry {
        int order;
        uint64_t created;
        const SpriteRenderer* sprite;
        const ParticleSystem* particles;
    };
    std::vector<WorldEntry> world_;
};

}  // namespace Quillfen::Engine
