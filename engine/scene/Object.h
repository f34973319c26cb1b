#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/scene/Math.h"

namespace Quillfen::Engine {

class AnimatedVisual;
class Context;
class GameObject;
class Transform;

// Base of everything a handle can point at. The life token expires when the
// object is destroyed, which turns every handle to it into null.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // Made when the first handle is taken: most objects never get one.
    const std::weak_ptr<char>& LifeToken() const {
        if (!life_ && !expired_) {
            life_ = std::make_shared<char>(0);
            weak_ = life_;
        }
        return weak_;
    }
    bool handlesExpired() const { return expired_; }

protected:
    void ExpireHandles() {
        expired_ = true;
        life_.reset();
    }

private:
    mutable std::shared_ptr<char> life_;
    mutable std::weak_ptr<char> weak_;
    bool expired_ = false;
};

// A reference that reads as null once its target is destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : ptr_(target) {
        if (target) token_ = static_cast<const Object*>(target)->LifeToken();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : Handle(other.Get()) {}

    T* Get() const { return (ptr_ && !token_.expired()) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() {
        ptr_ = nullptr;
        token_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

// Behaviour attached to a scene object. Hooks run in this order: Awake and
// OnEnable when the component becomes live, Start before its first Update,
// Update and LateUpdate each frame, OnDisable when it or its object is turned
// off, OnDestroy at the end of the frame in which it was destroyed.
class Component : public Object {
public:
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    Context& context() const;

    bool enabled() const { return enabled_; }
    // Destroyed (the removal waits for the end of the frame).
    bool isDestroyedComponent() const { return destroyed_; }
    void SetEnabled(bool value);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    // Object creation order, then order on the object: the order of equal draws and of hooks.
    uint64_t creationOrder() const;
    // What the engine's hot loops (point queries, the interface walk, animators)
    // ask of every component, answered without a dynamic_cast.
    bool isCollider2D() const { return collider2D_; }
    bool isGraphic() const { return graphic_; }
    AnimatedVisual* animatedVisual() const { return visual_; }  // null when it is none

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

protected:
    // Components that never use Update or LateUpdate (sprites, colliders, pieces,
    // pools) clear this, so the frame does not visit them at all.
    bool frameHooks_ = true;
    // Set by the kinds themselves: Collider2D, Graphic, and every AnimatedVisual (itself).
    bool collider2D_ = false;
    bool graphic_ = false;
    AnimatedVisual* visual_ = nullptr;

private:
    friend class GameObject;
    friend class Context;
    GameObject* gameObject_ = nullptr;
    uint32_t attachIndex_ = 0;  // its place on its object when it was added
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable has run without a matching OnDisable
    bool destroyed_ = false;
    // Which of the two frame hooks its class writes (AddComponent knows): the frame
    // calls only those.
    bool update_ = true;
    bool lateUpdate_ = true;
};

// Position, z-rotation (degrees, counter-clockwise) and scale relative to the parent.
class Transform final : public Component {
public:
    Transform() { frameHooks_ = false; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    Transform* Find(const std::string& name) const;  // direct child by name
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // worldPositionStays keeps the world position (true) or the local values (false).
    void SetParent(Transform* newParent, bool worldPositionStays = true);

    Vec2 localPosition{};
    float localRotation = 0.0f;  // degrees about the screen axis
    Vec2 localScale{1.0f, 1.0f};

    Vec2 position() const;
    void SetPosition(Vec2 world);
    float rotation() const;  // world z-rotation
    void SetRotation(float worldDegrees);
    Vec2 lossyScale() const;

    Vec2 TransformPoint(Vec2 local) const;
    // The world-space bounds of the local rectangle lo..hi.
    Rect WorldBounds(Vec2 lo, Vec2 hi) const {
        const Vec2 corners[4] = {TransformPoint(lo), TransformPoint({hi.x, lo.y}), TransformPoint(hi),
                                 TransformPoint({lo.x, hi.y})};
        return Enclosing(corners);
    }
    Vec2 InverseTransformPoint(Vec2 world) const;
    // The same, given the point in the parent's space (the world's, without a parent).
    Vec2 InverseTransformFromParent(Vec2 inParent) const;

private:
    friend class GameObject;
    friend class Context;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

class GameObject final : public Object {
public:
    GameObject(Context& ctx, std::string name);
    ~GameObject() override;

    Context& context() const { return *ctx_; }
    Transform* transform() const { return transform_; }

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool value);
    bool isDestroyed() const { return destroyPending_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        // A class that writes neither hook has the base's: its member pointers have the base's type.
        owned->update_ = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        owned->lateUpdate_ = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        Attach(std::move(owned));
        return raw;
    }
    // Kinds are told apart by their components everywhere in the game, so the
    // answer for each type is remembered until the components change.
    template <class T>
    T* GetComponent() const {
        if constexpr (!std::is_base_of_v<Component, T>) {
            // An interface some component implements: looked up, not remembered.
            for (const auto& c : components_)
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
            return nullptr;
        } else {
            // Each type has a slot of its own in every object's table, so an answer
            // once found costs an index, not a search.
            const size_t slot = kLookupSlot<T>;
            if (slot < lookup_.size() && lookup_[slot] != NotLookedUp()) return static_cast<T*>(lookup_[slot]);
            T* result = nullptr;
            for (const auto& c : components_) {
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) {
                    result = t;
                    break;
                }
            }
            if (slot >= lookup_.size()) lookup_.resize(slot + 1, NotLookedUp());
            lookup_[slot] = result;
            return result;
        }
    }
    void ForgetLookups() const { lookup_.clear(); }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // 2D colliders among the components (destroyed ones until they are taken off),
    // and the one when there is exactly one (a piece's), for the point queries.
    int colliderCount() const { return colliders_; }
    Component* soleCollider() const { return colliders_ == 1 ? collider_ : nullptr; }

    // Marks this object to survive scene loads (only a root object can).
    void DontDestroyOnLoad();
    bool persistent() const { return persistent_; }

private:
    friend class Context;
    friend class Component;
    friend class Transform;
    void Attach(std::unique_ptr<Component> component);
    void PropagateActive(bool becameActive, bool isRoot = true);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);

    Context* ctx_;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    static size_t NextLookupSlot();
    // A type's slot, given out when the program starts (no guard to test on each lookup).
    template <class T>
    static inline const size_t kLookupSlot = NextLookupSlot();
    // A sentinel address, never dereferenced: no component lives at it.
    static Component* NotLookedUp() {
        // NOLINTNEXTLINE(performance-no-int-to-ptr)
        return reinterpret_cast<Component*>(alignof(Component));
    }
    mutable std::vector<Component*> lookup_;  // by type slot: the answer, or NotLookedUp()
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    bool persistent_ = false;
    bool shaped_ = false;            // has held a 2D collider: listed in the context's shapedObjects()
    bool releasing_ = false;         // being taken out of its context (Context::Release)
    uint16_t colliders_ = 0;         // see colliderCount()
    Component* collider_ = nullptr;  // the first collider added (see soleCollider())
    uint64_t serial_ = 0;            // creation order, for stable draw and update order
};

// The object's serial (given again when it moves to another context), then the place.
inline uint64_t Component::creationOrder() const {
    return (gameObject_ ? gameObject_->serial_ << 20 : uint64_t{0}) | attachIndex_;
}

// Creates a scene object in the current context (optionally under a parent).
GameObject* CreateGameObject(const std::string& name, Transform* parent = nullptr);
// Destroys an object (and its children) or a component at the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children()) {
        if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}
template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_->children())
        child->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
}
template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent()) {
        if (auto* c = t->gameObject()->GetComponent<T>()) return c;
    }
    return nullptr;
}

}  // namespace Quillfen::Engine
