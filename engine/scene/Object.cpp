/*
 * Runs the life of components on their game objects and keeps the tree of transforms. Attaching a
 * component, enabling it, toggling its object or moving that object to another parent leads to
 * EnableComponent or DisableComponent, which keep the context's updater list, start queue and
 * tasks in step with the component's live_ flag. World position, rotation and scale are not stored
 * but worked out through the parent chain at each read.
 */
#include "engine/scene/Object.h"

#include <algorithm>
#include <atomic>

#include "engine/scene/Context.h"

namespace Quillfen::Engine {

// ---------------------------------------------------------------- Component

Transform* Component::transform() const { return gameObject_->transform(); }
Context& Component::context() const { return gameObject_->context(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // On an inactive object only the flag changes; PropagateActive reads it when the object
    // becomes active.
    if (!gameObject_ || !gameObject_->activeInHierarchy()) return;
    if (value) {
        gameObject_->EnableComponent(this);
    } else {
        gameObject_->DisableComponent(this);
    }
}

// ---------------------------------------------------------------- Transform

Transform* Transform::Find(const std::string& childName) const {
    // Looks at direct children only; among equal names the first in sibling order wins.
    for (Transform* c : children_)
        if (c->gameObject()->name == childName) return c;
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // Clamped after the erase, so the range counts the other siblings: with three children, index
    // 5 becomes 2, the end. SetAsLastSibling relies on this with its huge index.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    context().changed = true;
}
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    for (Transform* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    GameObject* go = gameObject();
    // Taken before the relink, because the answer depends on the ancestors; the hooks run only if
    // it differs afterwards.
    const bool wasActive = go->activeInHierarchy();
    // Where it stands now matters only if it is to stay there.
    const Vec2 worldPos = worldPositionStays ? position() : Vec2{};
    const float worldRot = worldPositionStays ? rotation() : 0.0f;
    const Vec2 worldScale = worldPositionStays ? lossyScale() : Vec2{};
    if (parent_) {
        auto& s = parent_->children_;
        s.erase(std::find(s.begin(), s.end(), this));
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        const float parentRot = parent_ ? parent_->rotation() : 0.0f;
        const Vec2 parentScale = parent_ ? parent_->lossyScale() : Vec2{1, 1};
        // A world rotation of 90 under a parent turned by 30 becomes a local 60. Where the
        // parent's scale is zero there is nothing to divide by, so the world scale is taken over
        // as it is.
        localRotation = worldRot - parentRot;
        localScale = {parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                      parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y};
        SetPosition(worldPos);
    }
    const bool nowActive = go->activeInHierarchy();
    if (wasActive != nowActive) go->PropagateActive(nowActive);
    context().changed = true;
}

Vec2 Transform::TransformPoint(Vec2 local) const {
    // Scale, then rotation, then offset, then the same in each ancestor: (1,0) with scale 2,
    // rotation 90 and position (5,5) becomes (5,7).
    const Vec2 scaled{local.x * localScale.x, local.y * localScale.y};
    const Vec2 v = localPosition + (localRotation == 0.0f ? scaled : Rotate(scaled, localRotation));
    return parent_ ? parent_->TransformPoint(v) : v;
}

Vec2 Transform::InverseTransformPoint(Vec2 world) const {
    // Undoes the steps in reverse, the root's transform first and this one's last.
    return InverseTransformFromParent(parent_ ? parent_->InverseTransformPoint(world) : world);
}

Vec2 Transform::InverseTransformFromParent(Vec2 v) const {
    const Vec2 r = localRotation == 0.0f ? (v - localPosition) : Rotate(v - localPosition, -localRotation);
    // An axis scaled to zero cannot be inverted and yields 0 instead of infinity or NaN.
    return {localScale.x != 0 ? r.x / localScale.x : 0.0f, localScale.y != 0 ? r.y / localScale.y : 0.0f};
}

// localPosition is already in the parent's space, so this object's own scale and rotation play no
// part.
Vec2 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition) : localPosition; }

void Transform::SetPosition(Vec2 world) { localPosition = parent_ ? parent_->InverseTransformPoint(world) : world; }

float Transform::rotation() const { return localRotation + (parent_ ? parent_->rotation() : 0.0f); }

void Transform::SetRotation(float worldDegrees) {
    localRotation = worldDegrees - (parent_ ? parent_->rotation() : 0.0f);
}

Vec2 Transform::lossyScale() const {
    const Vec2 p = parent_ ? parent_->lossyScale() : Vec2{1, 1};
    return {p.x * localScale.x, p.y * localScale.y};
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(Context& ctx, std::string name_) : name(std::move(name_)), ctx_(&ctx) {
    // The transform does not go through Attach, so its links and flags are set by hand. Being
    // marked started, it is never put in the start queue, even when the object is switched off and
    // on again.
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->gameObject_ = this;
    t->awoken_ = true;
    t->live_ = true;
    t->started_ = true;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

size_t GameObject::NextLookupSlot() {
    static std::atomic<size_t> next{0};
    // The counter is atomic and shared by the whole process, so calls from different threads get
    // different numbers.
    return next.fetch_add(1);
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent()) {
        if (!t->gameObject()->activeSelf_) return false;
    }
    return true;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    c->attachIndex_ = static_cast<uint32_t>(components_.size());
    components_.push_back(std::move(component));
    ForgetLookups();
    // The count rises with each collider, but collider_ is set only when it was zero, so it keeps
    // the first one.
    if (c->collider2D_ && colliders_++ == 0) collider_ = c;
    // shaped_ lets the object into the context's list once, however many colliders follow.
    if (c->collider2D_ && !shaped_) {
        shaped_ = true;
        ctx_->AddShapedObject(this);
    }
    if (activeInHierarchy()) {
        // Set before the call, so an activation triggered from inside Awake does not run Awake a
        // second time.
        c->awoken_ = true;
        c->Awake();
        if (c->enabled_ && !c->destroyed_) EnableComponent(c);
    }
}

void GameObject::EnableComponent(Component* c) {
    // Makes repeated calls harmless; since live_ is set before OnEnable, a nested call from that
    // hook also ends here.
    if (c->live_ || c->destroyed_) return;
    c->live_ = true;
    if (c->frameHooks_) ctx_->RegisterUpdater(c);
    c->OnEnable();
    if (!c->started_) ctx_->QueueStart(c);
    ctx_->changed = true;
}

void GameObject::DisableComponent(Component* c) {
    if (!c->live_) return;
    c->live_ = false;
    if (c->frameHooks_) ctx_->UnregisterUpdater(c);
    // The component's tasks are stopped before OnDisable runs, and live_ is already false, so
    // disabling again from the hook does nothing.
    ctx_->tasks.StopAllOwnedBy(c);
    c->OnDisable();
    ctx_->changed = true;
}

void GameObject::PropagateActive(bool becameActive, bool isRoot) {
    // A child switched off by itself stays off when its parent comes on, and had nothing live to
    // stop when the parent goes off.
    if (!isRoot && !activeSelf_) return;  // its subtree keeps its own (inactive) state
    // Goes by index because a hook may attach components and make the vector reallocate; the
    // components themselves stay where they are.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        if (becameActive) {
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
            }
            // Asked again for each component, since an Awake may have switched the object off, as
            // ClaimInstance does for a second copy.
            if (c->enabled_ && activeInHierarchy()) EnableComponent(c);
        } else {
            DisableComponent(c);
        }
    }
    // The children as they are now (hooks may add or move some): a few on the stack.
    const std::vector<Transform*>& children = transform_->children();
    const size_t n = children.size();
    if (n == 0) return;
    constexpr size_t kFew = 8;
    Transform* few[kFew];
    std::vector<Transform*> many;
    Transform* const* kids = few;
    if (n <= kFew) {
        std::copy(children.begin(), children.end(), few);
    } else {
        many = children;
        kids = many.data();
    }
    for (size_t i = 0; i < n; ++i) kids[i]->gameObject()->PropagateActive(becameActive, false);
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    const bool wasActive = activeInHierarchy();
    activeSelf_ = value;
    const bool nowActive = activeInHierarchy();
    ctx_->changed = true;
    // Under an inactive parent the flag is stored but no hook runs; it takes effect once the
    // parent is active.
    if (wasActive == nowActive) return;
    PropagateActive(nowActive);
}

void GameObject::DontDestroyOnLoad() {
    Transform* root = transform_;
    while (root->parent()) root = root->parent();
    // The mark goes on the topmost ancestor at the time of the call; a later SetParent does not
    // move it.
    root->gameObject()->persistent_ = true;
}

GameObject* CreateGameObject(const std::string& name, Transform* parent) {
    // Creation uses the current context, while the Destroy functions below use the object's own,
    // whichever context is current.
    return Context::Current().CreateObject(name, parent);
}
void Destroy(GameObject* object) {
    if (object) object->context().Destroy(object);
}
void Destroy(Component* component) {
    // Null, or a component not attached to an object, is ignored.
    if (component && component->gameObject()) component->gameObject()->context().Destroy(component);
}

}  // namespace Quillfen::Engine
