#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"

namespace Quillfen::Core {

class ObjectPool;

// Added to every copy a pool makes: the pool to return it to.
class PooledObject : public Engine::Component {
public:
    PooledObject() { frameHooks_ = false; }
    ObjectPool* pool = nullptr;
};

// Copies of one template, switched off until they are asked for. A pool makes
// a new copy only when it has none left, and never destroys one.
class ObjectPool : public Engine::Component {
public:
    ObjectPool() { frameHooks_ = false; }
    using Builder = std::function<Engine::GameObject*(Engine::Transform* parent)>;

    // The template: a builder, or the asset path of a registered template.
    Builder templateBuilder;
    std::string templatePath;
    int initialSize = 0;

    // Makes the first copies, or takes those an earlier context of the same kind
    // handed on under the template's path (Engine::ObjectStash).
    void Initialize();
    // Takes every copy back, wherever it is, and hands them all to the context's
    // stash for the next context that builds this pool; nothing without a stash or
    // a template path.
    void StashInstances() { StashInstances({this}); }
    // The same for many pools at once (one pass over the context).
    static void StashInstances(const std::vector<ObjectPool*>& pools);
    Engine::GameObject* CreateInstance();
    Engine::GameObject* GetObject();
    void ReturnObject(Engine::GameObject* obj);
    void Reset();

    const std::vector<Engine::GameObject*>& instances() const { return instances_; }
    // Copies made so far (in the stack or in use).
    int createdCount() const { return created_; }

private:
    std::vector<Engine::GameObject*> instances_;  // a stack: the back is the top
    int created_ = 0;
};

// Returns an effect to its pool once it has been on for `time` seconds.
class AutoKillPooled : public Engine::Component {
public:
    float time = 2.0f;
    PooledObject* pooledObject = nullptr;
    float accTime = 0.0f;

    void OnEnable() override;
    void Update() override;
};

}  // namespace Quillfen::Core
