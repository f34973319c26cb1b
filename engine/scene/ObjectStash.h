#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quillfen::Engine {

class GameObject;

// An object taken out of its context whole: the object and its descendants, each
// owned, in the order they were made.
struct ReleasedObject {
    std::vector<std::unique_ptr<GameObject>> objects;  // the root first
    ReleasedObject();
    ReleasedObject(ReleasedObject&&) noexcept;
    ReleasedObject& operator=(ReleasedObject&&) noexcept;
    ~ReleasedObject();
};

// Objects handed from one context to the next of the same kind, so that what is
// built alike in every one (a game's piece pools, when a simulator plays many
// games one after another on one thread) is built once. Kept by name, in the
// order they were put; what is never taken is destroyed with the stash.
class ObjectStash {
public:
    ObjectStash();
    ~ObjectStash();
    ObjectStash(const ObjectStash&) = delete;
    ObjectStash& operator=(const ObjectStash&) = delete;

    void Put(const std::string& key, ReleasedObject object);
    // Many under one key, in their order (one look-up of the key).
    void Put(const std::string& key, ReleasedObject* first, ReleasedObject* last);
    // Everything kept under the key, oldest first; the key is left empty.
    std::vector<ReleasedObject> Take(const std::string& key);
    size_t size() const;

private:
    std::unordered_map<std::string, std::vector<ReleasedObject>> kept_;
};

}  // namespace Quillfen::Engine
