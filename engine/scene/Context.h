#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/motion/Tween.h"
#include "engine/render/Draw.h"
#include "engine/render/WorldDrawables.h"
#include "engine/scene/Input.h"
#include "engine/scene/Object.h"
#include "engine/scene/ObjectStash.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/TaskScheduler.h"
#include "engine/scene/Time.h"
#include "engine/services/AccessibilityOptions.h"
#include "engine/services/Assets.h"
#include "engine/services/Clock.h"
#include "engine/services/Preferences.h"
#include "engine/services/Random.h"

namespace Quillfen::Engine {

class Camera;
class Haptics;
class Analytics;
class AudioSystem;
class EventSystem;

// A part of the engine that takes part in the frame beside the components.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void EarlyUpdate() {}  // after input, before Start and Update (UI event routing)
    virtual void PostUpdate() {}   // after LateUpdate (particles, animators)
    // Adds what the system draws over the world (the interface), in order.
    virtual void CollectDraw(DrawList& /*out*/) {}
    // Fast stepping: a system whose frames can do more than follow the clock (a callback
    // at the end of an animation) says how many frames may pass until it has work.
    virtual int FramesUntilDue(float /*frameTime*/, int maxFrames) const { return maxFrames; }
};

// All engine state of one running game. Several contexts may exist (one per
// simulated game); the current one is what the free functions and the game's
// singletons resolve to.
class Context {
public:
    Context();
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    static Context& Current();
    static Context* CurrentOrNull();

    // Screen size in pixels.
    int screenWidth = 540;
    int screenHeight = 960;
    bool headless = true;
    // No frame of this context is ever drawn (the bot's games): effects that only
    // show (particles, floating points, button tints) are not made. A headless context that
    // takes screenshots keeps them.
    bool neverDrawn = false;
    AccessibilityOptions accessibility;
    // The game asks to end (a confirmed quit); the platform ends the loop at the next frame.
    bool quitRequested = false;
    // Asked when the window is closed: false keeps the game running (a tool with unsaved
    // work asks first, and sets quitRequested once it may go). Unset: the close quits.
    std::function<bool()> quitGuard;
    // Whether the platform shows its own pointer (hidden while the game draws one).
    bool systemCursorVisible = true;

    Time time;
    // The local wall clock the game reads (lives, daily bonus, prize wheel):
    // ctx.clock.Now(). Tests and `--clock` set it; it then moves with `time`.
    Clock clock{time};
    Random random;         // the game's draws
    Random shuffleRandom;  // list shuffles
    Input input;
    Assets assets;
    TaskScheduler tasks;
    TweenManager tweens;
    SceneManager scenes;
    TemplateRegistry templates;
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<Haptics> haptics;
    std::unique_ptr<Analytics> analytics;
    std::unique_ptr<AudioSystem> audio;
    Camera* mainCamera = nullptr;
    WorldDrawables drawables;  // live sprites and particle systems

    // The last seed given to Seed; effects (particles) derive their own generators from it.
    uint32_t seed = 5489u;
    void Seed(uint32_t value) {
        seed = value;
        random.Seed(value);
        shuffleRandom.Seed(value ^ 0x9E3779B9u);
    }

    // One frame: Start of new components, Update, timed tasks, tweens,
    // LateUpdate, end-of-frame tasks, deferred destroys, scene load.
    void Step(float deltaTime);

    // Fast stepping, for headless runs on virtual time: frames in which nothing is due are
    // run as one, and every event still happens in the frame it would happen in with one
    // Step(frameTime) a frame. Something is due in a frame when input is pending, a
    // component has yet to Start, a destroy or a scene load is queued, a task resumes (or
    // ends), a tween starts, reports a value or completes, or a system asks for it.
    // Components' Update sees the sum of the frames as its deltaTime.
    //
    // How many frames (1 to maxFrames) may be run as one: up to and including the next
    // frame in which something is due.
    int FramesUntilNextEvent(float frameTime, int maxFrames) const;
    // All that moves is idle animation (see AnimationClip::idle): no input, no
    // tween, nothing starting or going; a window may slow to its idle rate.
    bool OnlyIdleAnimation() const;
    // Runs `frames` frames of `frameTime` as one: time advances by frameTime `frames`
    // times (the very sum single steps make), frameCount by `frames`, deltaTime is their sum.
    void StepFrames(int frames, float frameTime);
    // Both of the above; returns the frames run.
    int FastStep(float frameTime, int maxFrames);

    GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    // Objects kept from an earlier context of the same kind (see ObjectStash), for
    // the parts that would build them again to take instead; null: build everything.
    ObjectStash* stash = nullptr;
    // Takes inactive objects (each with its descendants) out of this context whole:
    // no hook runs, nothing of theirs stays behind (tasks, queued starts, lists).
    // Throws std::logic_error for an object of another context, one active in the
    // hierarchy or one being destroyed.
    std::vector<ReleasedObject> Release(const std::vector<GameObject*>& roots);
    // Makes released objects part of this context as if made here and now (the
    // next creation order), under `parent`; returns the root.
    GameObject* Adopt(ReleasedObject released, Transform* parent);
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Runs pending destroys and a pending scene load at once (tests, shutdown).
    void FlushDestroys();
    void DestroyAll();

    // Every live object in creation order (destroyed ones drop out at the end of the frame).
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // The live objects that have held a 2D collider, in creation order (point queries).
    const std::vector<GameObject*>& shapedObjects() const { return shaped_; }
    GameObject* Find(const std::string& name) const;
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    template <class T>
    T* FindObjectOfType() const {
        for (const auto& o : objects_)
            if (!o->isDestroyed() && o->activeInHierarchy())
                if (auto* c = o->GetComponent<T>()) return c;
        return nullptr;
    }

    void AddSystem(std::unique_ptr<EngineSystem> system) {
        systems_.push_back(std::move(system));
        systemLookup_.clear();
    }
    // In the order they were added (the renderer asks each for its draw items in this order).
    const std::vector<std::unique_ptr<EngineSystem>>& systems() const { return systems_; }
    // Asked in every frame (animators, particles): the answer for each type is
    // remembered until a system is added.
    template <class T>
    T* GetSystem() const {
        const std::type_info* key = &typeid(T);
        for (const auto& [type, found] : systemLookup_)
            if (type == key) return static_cast<T*>(found);
        T* result = nullptr;
        for (const auto& s : systems_) {
            if (auto* t = dynamic_cast<T*>(s.get())) {
                result = t;
                break;
            }
        }
        systemLookup_.emplace_back(key, static_cast<void*>(result));
        return result;
    }

    // The one live instance of a game class in this context ("instance" fields).
    // Reads null once that object is destroyed.
    template <class T>
    T* GetInstance() const {
        auto it = instances_.find(std::type_index(typeid(T)));
        return it == instances_.end() ? nullptr : static_cast<T*>(it->second.Get());
    }
    template <class T>
    void SetInstance(T* value) {
        instances_[std::type_index(typeid(T))] = value;
    }

    // The window went to the background (paused) or came back: components hear it
    // (OnApplicationPause) and, while paused, frames stand still: Step advances no
    // time and runs nothing, so countdowns, tweens and tasks wait; music pauses.
    void ApplicationPause(bool paused);
    bool applicationPaused() const { return applicationPaused_; }
    void ApplicationQuit();

    // Set when anything may have changed what is drawn since the last render.
    bool changed = true;

private:
    friend class GameObject;
    friend class Component;
    void QueueStart(Component* c) { pendingStart_.push_back(c); }
    void RunFrame(float frameTime, int frames);
    void RunStarts();
    void ForEachLiveComponent(void (Component::*hook)());
    void RegisterUpdater(Component* c);
    void UnregisterUpdater(Component* c);
    std::vector<Component*> updaters_;  // sorted by hook order
    std::vector<Component*> scratch_;
    void ProcessDestroys();
    void LoadPendingScene();
    void DestroyNow(GameObject* object);
    // A component's end: its disable hook if it was live, its tasks stopped, its destroy hook.
    void TearDown(Component* component);
    void AddShapedObject(GameObject* object);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> shaped_;  // by serial, as objects_
    std::vector<Handle<Component>> pendingStart_;
    std::vector<Handle<GameObject>> destroyQueue_;
    std::vector<Handle<Component>> componentDestroyQueue_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    mutable std::vector<std::pair<const std::type_info*, void*>> systemLookup_;
    std::unordered_map<std::type_index, Handle<Component>> instances_;
    uint64_t nextSerial_ = 1;
    bool applicationPaused_ = false;
    Context* previous_ = nullptr;
};

// Makes a context current for the lifetime of the scope.
class ContextScope {
public:
    explicit ContextScope(Context& ctx);
    ~ContextScope();
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    Context* previous_;
};

}  // namespace Quillfen::Engine
