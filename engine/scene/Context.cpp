/*
 * Owns a scene's objects and drives them through frames. Step, StepFrames and FastStep lead to
 * RunFrame, which runs starts, hooks, tasks and tweens in a fixed order. Destroy just marks and
 * queues; the hooks and the freeing come when ProcessDestroys runs, near the end of a frame or
 * through FlushDestroys. Release takes inactive trees out whole, and Adopt gives them to a
 * context, which may be another one. The current context is a per-thread pointer that ContextScope
 * sets and puts back.
 */
#include "engine/scene/Context.h"

#include <algorithm>
#include <stdexcept>

#include "engine/audio/Audio.h"
#include "engine/motion/AnimationSystem.h"
#include "engine/services/Analytics.h"
#include "engine/services/Haptics.h"

namespace Quillfen::Engine {

namespace {
thread_local Context* tCurrent = nullptr;
// The contexts alive on this thread, oldest first: a context that goes away
// hands "current" back only to one that still exists.
thread_local std::vector<Context*> tLive;
// Null is never in the list, so a context that had no predecessor also gets false here.
bool IsLive(const Context* ctx) { return std::find(tLive.begin(), tLive.end(), ctx) != tLive.end(); }
}  // namespace

Context::Context() : tasks(*this), tweens(*this) {
    previous_ = tCurrent;
    tCurrent = this;
    tLive.push_back(this);
    prefs = std::make_unique<MemoryPreferenceStore>();
    haptics = std::make_unique<Haptics>();
    analytics = std::make_unique<Analytics>();
}

Context::~Context() {
    {
        // Hooks run by DestroyAll may ask for Current(), so this context is made current while it
        // comes down. The block closes before the context leaves tLive: if it was current already,
        // the scope puts it back and the last line then passes the role to previous_.
        ContextScope scope(*this);
        DestroyAll();
        tasks.StopAll();
        // Systems and audio go after the objects, so that OnDisable and OnDestroy hooks can still
        // reach them.
        systems_.clear();
        systemLookup_.clear();
        audio.reset();
    }
    tLive.erase(std::remove(tLive.begin(), tLive.end(), this), tLive.end());
    if (tCurrent == this) tCurrent = IsLive(previous_) ? previous_ : nullptr;
}

Context& Context::Current() {
    if (!tCurrent) throw std::logic_error("no engine context is current");
    return *tCurrent;
}
Context* Context::CurrentOrNull() { return tCurrent; }

ContextScope::ContextScope(Context& ctx) : previous_(tCurrent) { tCurrent = &ctx; }
// The outer context may have been destroyed inside the scope; then none is current, rather than a
// dangling one.
ContextScope::~ContextScope() { tCurrent = IsLive(previous_) ? previous_ : nullptr; }

GameObject* Context::CreateObject(const std::string& name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(*this, name);
    // Serials only grow and new objects go to the end, so objects_ stays in creation order.
    obj->serial_ = nextSerial_++;
    GameObject* raw = obj.get();
    objects_.push_back(std::move(obj));
    if (parent) raw->transform()->SetParent(parent, false);
    changed = true;
    return raw;
}

// Works in three passes: check and mark the trees, cut their ties to this context, then move the
// ownership out. Entry k of the result is the tree of roots[k]. No OnDisable or OnDestroy hook is
// called.
std::vector<ReleasedObject> Context::Release(const std::vector<GameObject*>& roots) {
    std::vector<ReleasedObject> out;
    if (roots.empty()) return out;
    // Every object of every tree, a tree's root first and the rest in the order they
    // were made; tree k is flat[starts[k], starts[k + 1]).
    std::vector<GameObject*> flat;
    // Trees of 3 and 2 objects give starts = {0, 3, 5}; the closing 5 is added after the checks.
    std::vector<size_t> starts;
    std::vector<GameObject*> stack;
    // Until every root has passed, nothing but the releasing_ marks changes, so a refusal only has
    // to clear those marks to leave the context as it was.
    try {
        for (GameObject* root : roots) {
            if (!root || root->ctx_ != this) throw std::logic_error("an object of another context cannot be released");
            if (root->activeInHierarchy())
                throw std::logic_error("\"" + root->name + "\" is active and cannot be released");
            starts.push_back(flat.size());
            stack.assign(1, root);
            while (!stack.empty()) {
                GameObject* g = stack.back();
                stack.pop_back();
                if (g->destroyPending_)
                    throw std::logic_error("\"" + g->name + "\" is being destroyed and cannot be released");
                // Catches a root listed twice, and also a root that lies inside the tree of
                // another one, in either order.
                if (g->releasing_) throw std::logic_error("\"" + g->name + "\" is released twice");
                g->releasing_ = true;
                flat.push_back(g);
                for (Transform* c : g->transform()->children()) stack.push_back(c->gameObject());
            }
            // The sort begins one past the root, because Adopt takes the first object as the root
            // and a child moved under it may be older.
            std::sort(flat.begin() + static_cast<long>(starts.back()) + 1, flat.end(),
                      [](const GameObject* a, const GameObject* b) { return a->serial_ < b->serial_; });
        }
    } catch (...) {
        for (GameObject* g : flat) g->releasing_ = false;
        throw;
    }
    starts.push_back(flat.size());
    auto leaving = [](const Component* c) { return c && c->gameObject_->releasing_; };
    tasks.StopAllOwnedWhere(leaving);
    for (GameObject* g : flat) tweens.CancelAll(g);
    for (size_t k = 0; k + 1 < starts.size(); ++k) {
        Transform* t = flat[starts[k]]->transform();
        if (Transform* p = t->parent()) {
            auto& siblings = p->children_;
            siblings.erase(std::find(siblings.begin(), siblings.end(), t));
            t->parent_ = nullptr;
        }
    }
    // The objects live on, so their handles do not expire; entries in this context's lists have to
    // be removed by hand, while the marks still tell who leaves.
    auto leavingHandle = [&leaving](const Handle<Component>& h) { return leaving(h.Get()); };
    std::erase_if(shaped_, [](const GameObject* o) { return o->releasing_; });
    std::erase_if(pendingStart_, leavingHandle);
    std::erase_if(componentDestroyQueue_, leavingHandle);
    std::erase_if(instances_, [&](const auto& entry) { return leavingHandle(entry.second); });
    // Ownership moves out, tree by tree in the order of `flat`; the objects that stay
    // keep theirs. Everything the lists need is allocated first, so that no object
    // is left without an owner.
    out.resize(starts.size() - 1);
    for (size_t k = 0; k + 1 < starts.size(); ++k) out[k].objects.reserve(starts[k + 1] - starts[k]);
    auto kept = objects_.begin();
    for (auto& o : objects_) {
        if (o->releasing_) {
            static_cast<void>(o.release());  // owned again below, through flat
        } else {
            // Closes the gaps in place. The slot written to is null by then, released or moved
            // from, so the assignment frees nothing: with x leaving, {a, x, b} becomes {a, b,
            // null} and the tail is cut.
            if (&*kept != &o) *kept = std::move(o);
            ++kept;
        }
    }
    objects_.erase(kept, objects_.end());
    for (size_t k = 0; k + 1 < starts.size(); ++k) {
        for (size_t i = starts[k]; i < starts[k + 1]; ++i) {
            // The mark has to be off before the object leaves, or a later Release would take it
            // for one released twice.
            flat[i]->releasing_ = false;
            out[k].objects.emplace_back(flat[i]);
        }
    }
    changed = true;
    return out;
}

GameObject* Context::Adopt(ReleasedObject released, Transform* parent) {
    if (released.objects.empty()) return nullptr;
    GameObject* root = released.objects.front().get();
    for (auto& o : released.objects) {
        GameObject* g = o.get();
        g->ctx_ = this;
        // New serials are given in list order, so the tree keeps its internal order and comes
        // after all objects already here. This must precede AddShapedObject, which sorts by
        // serial.
        g->serial_ = nextSerial_++;
        g->persistent_ = false;  // its components' order follows the new serial
        objects_.push_back(std::move(o));
        if (g->shaped_) AddShapedObject(g);
    }
    if (parent) root->transform()->SetParent(parent, false);
    changed = true;
    return root;
}

// Null or an object already marked is ignored. Only the top of the subtree is queued, since
// DestroyNow goes down to the children itself.
void Context::Destroy(GameObject* object) {
    if (!object || object->destroyPending_) return;
    // Mark the whole subtree so that nothing in it is found any more.
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->destroyPending_ = true;
        for (Transform* c : g->transform()->children()) stack.push_back(c->gameObject());
    }
    destroyQueue_.push_back(object);
}

void Context::Destroy(Component* component) {
    // A Transform cannot be destroyed alone: the tree walks here call transform() on every object
    // without a check.
    if (!component || component->destroyed_ || dynamic_cast<Transform*>(component)) return;
    component->destroyed_ = true;
    component->gameObject()->ForgetLookups();
    componentDestroyQueue_.push_back(component);
}

// OnDisable runs only for a live component and OnDestroy only for an awoken one. Tasks are stopped
// between the two, so one started in OnDisable ends as well.
void Context::TearDown(Component* c) {
    if (c->live_) {
        c->live_ = false;
        if (c->frameHooks_) UnregisterUpdater(c);
        c->OnDisable();
    }
    tasks.StopAllOwnedBy(c);
    if (c->awoken_) c->OnDestroy();
}

void Context::DestroyNow(GameObject* object) {
    // Children first, then the object itself, each with its hooks.
    const std::vector<Transform*> kids = object->transform()->children();
    for (Transform* child : kids) DestroyNow(child->gameObject());
    // By index, since a hook may add a component and make the list grow; the newcomer is then torn
    // down too.
    for (size_t i = 0; i < object->components_.size(); ++i) {
        Component* c = object->components_[i].get();
        TearDown(c);
        c->ExpireHandles();
    }
    if (Transform* p = object->transform()->parent()) {
        auto& s = p->children_;
        s.erase(std::find(s.begin(), s.end(), object->transform()));
        object->transform()->parent_ = nullptr;
    }
    object->destroyPending_ = true;
    // The memory stays until ProcessDestroys sweeps objects_; the expired handles are what mark
    // the object for that sweep.
    object->ExpireHandles();
}

// Components go before objects. Each queue is taken as a batch and read again until empty, so what
// a hook destroys meanwhile goes in the same call, except components queued by an object's hooks,
// which wait for the next call.
void Context::ProcessDestroys() {
    bool any = false;
    while (!componentDestroyQueue_.empty()) {
        auto queue = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& h : queue) {
            Component* c = h.Get();
            if (!c) continue;
            GameObject* g = c->gameObject();
            TearDown(c);
            auto& list = g->components_;
            auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
            if (it != list.end()) {
                // Worked out before the erase, while c can still be compared. With two colliders
                // and the first leaving, the count drops to 1 and the other becomes collider_.
                const bool firstGoes = c->isCollider2D() && --g->colliders_ > 0 && g->collider_ == c;
                list.erase(it);
                if (firstGoes) {
                    // The one left (or the first of those left) takes its place.
                    for (const auto& other : list)
                        if (other->isCollider2D()) {
                            g->collider_ = other.get();
                            break;
                        }
                }
            }
            g->ForgetLookups();
            any = true;
        }
    }
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& h : queue) {
            if (GameObject* g = h.Get()) {
                DestroyNow(g);
                any = true;
            }
        }
    }
    if (any) {
        // shaped_ holds plain pointers, so it is swept before the objects themselves are freed.
        std::erase_if(shaped_, [](const GameObject* o) { return o->handlesExpired(); });
        std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->handlesExpired(); });
        changed = true;
    }
}

void Context::AddShapedObject(GameObject* object) {
    auto it = std::lower_bound(shaped_.begin(), shaped_.end(), object,
                               [](const GameObject* a, const GameObject* b) { return a->serial_ < b->serial_; });
    shaped_.insert(it, object);
}

void Context::FlushDestroys() {
    ProcessDestroys();
    LoadPendingScene();
    // The second pass takes what the scene's builder destroyed while it ran.
    ProcessDestroys();
}

void Context::DestroyAll() {
    // Destroy only marks and queues, so objects_ does not change under this loop. Persistent
    // objects go as well, unlike on a scene change.
    for (auto& o : objects_) {
        if (!o->transform()->parent()) Destroy(o.get());
    }
    ProcessDestroys();
}

void Context::LoadPendingScene() {
    if (!scenes.hasPending_) return;
    // Cleared first, so that an unknown name throws once instead of every frame, and a scene asked
    // for by a hook or the builder is kept for the next call.
    scenes.hasPending_ = false;
    const std::string name = scenes.pending_;
    auto it = scenes.builders_.find(name);
    if (it == scenes.builders_.end()) throw std::runtime_error("no scene named \"" + name + "\"");
    for (auto& o : objects_) {
        if (!o->transform()->parent() && !o->persistent_) Destroy(o.get());
    }
    // The old scene's hooks finish before the builder runs, and still see the old name in active_.
    ProcessDestroys();
    mainCamera = nullptr;
    scenes.active_ = name;
    auto builder = it->second;  // the builder may register scenes
    builder(*this);
    changed = true;
}

void Context::RunStarts() {
    // Components that a Start switches on are queued anew and started in this same call.
    while (!pendingStart_.empty()) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& h : batch) {
            Component* c = h.Get();
            if (!c || c->started_ || c->destroyed_) continue;
            if (!c->isActiveAndEnabled()) continue;  // queued again when it is enabled
            // Set before the call, so that a Start that switches its own component off and on
            // cannot run twice.
            c->started_ = true;
            c->Start();
        }
    }
}

void Context::RegisterUpdater(Component* c) {
    auto it = std::lower_bound(updaters_.begin(), updaters_.end(), c, [](const Component* a, const Component* b) {
        return a->creationOrder() < b->creationOrder();
    });
    // The search finds the place by creation order; a component already there is not added again.
    if (it == updaters_.end() || *it != c) updaters_.insert(it, c);
}

void Context::UnregisterUpdater(Component* c) {
    auto it = std::lower_bound(updaters_.begin(), updaters_.end(), c, [](const Component* a, const Component* b) {
        return a->creationOrder() < b->creationOrder();
    });
    if (it != updaters_.end() && *it == c) updaters_.erase(it);
}

void Context::ForEachLiveComponent(void (Component::*hook)()) {
    // The live components that take frame hooks, in object creation order; the
    // ones switched on during this pass wait for the next frame.
    scratch_.assign(updaters_.begin(), updaters_.end());
    const bool update = hook == &Component::Update;
    for (Component* c : scratch_) {
        if (!(update ? c->update_ : c->lateUpdate_)) continue;  // its class keeps the empty base hook
        // Tested right before each call, because an earlier hook of the pass may have switched the
        // component off or destroyed it.
        if (c->live_ && c->started_ && !c->destroyed_ && !c->gameObject_->destroyPending_) (c->*hook)();
    }
}

void Context::Step(float deltaTime) {
    // Time and frame count stand still in a pause, but input is still cleared so that it does not
    // pile up until the resume.
    if (applicationPaused_) {
        input.EndFrame();
        return;
    }
    time.deltaTime = deltaTime;
    time.time += deltaTime;
    time.frameCount += 1;
    RunFrame(deltaTime, 1);
}

int Context::FramesUntilNextEvent(float frameTime, int maxFrames) const {
    if (maxFrames <= 1) return 1;
    if (input.anyEvent() || input.GetMouseButton(0)) return 1;
    if (!pendingStart_.empty() || !destroyQueue_.empty() || !componentDestroyQueue_.empty() || scenes.hasPending_)
        return 1;
    // Each source gets the bound left by the one before. If tasks allow 12 of 30 frames, tweens
    // are asked about 12; a system that answers 0 counts as 1.
    int frames = tasks.FramesUntilDue(frameTime, maxFrames);
    if (frames > 1) frames = tweens.FramesUntilDue(frameTime, frames);
    for (size_t i = 0; i < systems_.size() && frames > 1; ++i)
        frames = std::min(frames, std::max(1, systems_[i]->FramesUntilDue(frameTime, frames)));
    return frames;
}

bool Context::OnlyIdleAnimation() const {
    if (input.anyEvent() || input.GetMouseButton(0)) return false;
    if (!pendingStart_.empty() || !destroyQueue_.empty() || !componentDestroyQueue_.empty() || scenes.hasPending_)
        return false;
    if (tweens.Count() > 0) return false;
    const auto* animation = GetSystem<AnimationSystem>();
    // Without an AnimationSystem the answer is false.
    return animation && animation->OnlyIdleAnimationsPlaying();
}

void Context::StepFrames(int frames, float frameTime) {
    if (frames <= 1 || applicationPaused_) {
        Step(frameTime);
        return;
    }
    // Added frame by frame, so that rounding matches that of single steps.
    for (int i = 0; i < frames; ++i) time.time += frameTime;
    // Hooks run once for the whole run and see its full length: 4 frames of 0.02 give 0.08. Tweens
    // still get the single frame time.
    time.deltaTime = frameTime * static_cast<float>(frames);
    time.frameCount += static_cast<uint64_t>(frames);
    RunFrame(frameTime, frames);
}

int Context::FastStep(float frameTime, int maxFrames) {
    const int frames = FramesUntilNextEvent(frameTime, maxFrames);
    StepFrames(frames, frameTime);
    return frames;
}

// The phases of one frame; `frames` > 1 when fast stepping runs several as one.
void Context::RunFrame(float frameTime, int frames) {
    ContextScope scope(*this);
    if (input.anyEvent()) changed = true;
    // The frames before the last of a run are quiet, but the tweens move in them: bring
    // them to where single steps leave them before the last frame's hooks and tasks run,
    // so that what those read (a piece's position) or stop (a fall) is the same.
    if (frames > 1) {
        tweens.Update(frameTime, frames - 1);
        // Of 4 frames, 3 were just played; the regular tween update below plays the last.
        frames = 1;
    }

    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EarlyUpdate();
    RunStarts();
    ForEachLiveComponent(&Component::Update);
    tasks.RunTimed();
    // Counted before the update, as a tween that ends in it still moved something.
    if (tweens.Count() > 0) changed = true;
    tweens.Update(frameTime, frames);
    ForEachLiveComponent(&Component::LateUpdate);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->PostUpdate();
    tasks.RunEndOfFrame();
    ProcessDestroys();
    LoadPendingScene();
    ProcessDestroys();
    // Input is cleared last, so that all phases of the frame read the same events.
    input.EndFrame();
}

// Scans in creation order, so the oldest active match wins.
GameObject* Context::Find(const std::string& name) const {
    for (const auto& o : objects_)
        if (!o->destroyPending_ && o->name == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Context::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->destroyPending_ && o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

void Context::ApplicationPause(bool paused) {
    ContextScope scope(*this);
    applicationPaused_ = paused;
    if (audio) audio->SetPaused(paused);
    // By index, because a hook may create objects or add components while the loops run.
    for (size_t i = 0; i < objects_.size(); ++i)
        for (size_t k = 1; k < objects_[i]->components_.size(); ++k)
            if (objects_[i]->components_[k]->live_) objects_[i]->components_[k]->OnApplicationPause(paused);
}

void Context::ApplicationQuit() {
    ContextScope scope(*this);
    for (size_t i = 0; i < objects_.size(); ++i)
        for (size_t k = 1; k < objects_[i]->components_.size(); ++k)
            if (objects_[i]->components_[k]->live_) objects_[i]->components_[k]->OnApplicationQuit();
}

GameObject* TemplateRegistry::Instantiate(const std::string& path, Transform* parent) const {
    auto it = builders_.find(path);
    // An unknown path gives null, whereas an unknown scene name throws.
    if (it == builders_.end()) return nullptr;
    return it->second(parent);
}

}  // namespace Quillfen::Engine
