#pragma once
#include <vector>

namespace Quillfen::Engine {

class Component;

// The sprites and particle systems that are live (enabled, on an active
// object), so that building a frame visits what can be drawn rather than
// every object of the scene (pools hold hundreds that are switched off).
// A plain part of the context, not an engine system: it takes no part in the
// frame's phases and must not change their order.
class WorldDrawables {
public:
    void Add(const Component* c) { live_.push_back(c); }
    void Remove(const Component* c);
    const std::vector<const Component*>& live() const { return live_; }

private:
    std::vector<const Component*> live_;  // in no order (see Remove)
};

}  // namespace Quillfen::Engine
