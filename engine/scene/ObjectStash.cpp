/*
 * Keeps objects released from one context, grouped by key, until a later context takes them or the
 * stash itself ends. Ownership moves in through Put and out through Take, so each object has one
 * owner at a time.
 */
#include "engine/scene/ObjectStash.h"

#include "engine/scene/Context.h"

namespace Quillfen::Engine {

// Defaulted here because the header only forward-declares GameObject, and destroying a unique_ptr
// needs the complete type.
ReleasedObject::ReleasedObject() = default;
ReleasedObject::ReleasedObject(ReleasedObject&&) noexcept = default;
ReleasedObject& ReleasedObject::operator=(ReleasedObject&&) noexcept = default;
ReleasedObject::~ReleasedObject() = default;

ObjectStash::ObjectStash() = default;

ObjectStash::~ObjectStash() {
    if (kept_.empty()) return;
    // Objects end in a context, with their hooks: one of their own, for a moment.
    Context scratch;
    for (auto& [key, list] : kept_)
        for (ReleasedObject& object : list) scratch.Adopt(std::move(object), nullptr);
    // Only moved-from shells remain here; scratch, a local, is destroyed after this line.
    kept_.clear();
}

void ObjectStash::Put(const std::string& key, ReleasedObject object) {
    if (!object.objects.empty()) kept_[key].push_back(std::move(object));
}

void ObjectStash::Put(const std::string& key, ReleasedObject* first, ReleasedObject* last) {
    if (first == last) return;
    std::vector<ReleasedObject>& list = kept_[key];
    list.reserve(list.size() + static_cast<size_t>(last - first));
    for (; first != last; ++first)
        if (!first->objects.empty()) list.push_back(std::move(*first));
}

std::vector<ReleasedObject> ObjectStash::Take(const std::string& key) {
    auto it = kept_.find(key);
    if (it == kept_.end()) return {};
    std::vector<ReleasedObject> out = std::move(it->second);
    // The key goes too, so a second Take returns an empty vector.
    kept_.erase(it);
    return out;
}

// Counts released trees, not the objects inside them.
size_t ObjectStash::size() const {
    size_t n = 0;
    for (const auto& [key, list] : kept_) n += list.size();
    return n;
}

}  // namespace Quillfen::Engine
