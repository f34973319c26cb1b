#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/scene/Object.h"

namespace Quillfen::Engine {

class Context;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack };
float ApplyEase(Ease ease, float t);

enum class TweenKind { Move, LocalMove, RotateZ, RotateZBy, Scale, Value, Call };

class TweenManager;

// A fluent reference to one running tween.
class TweenRef {
public:
    TweenRef() = default;
    TweenRef(TweenManager* manager, uint64_t id) : manager_(manager), id_(id) {}
    TweenRef& SetEase(Ease ease);
    TweenRef& SetDelay(float seconds);
    TweenRef& OnComplete(std::function<void()> callback);
    TweenRef& OnUpdate(std::function<void(float)> callback);  // value tweens: the current value
    uint64_t id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }

private:
    TweenManager* manager_ = nullptr;
    uint64_t id_ = 0;
};

// Tweens run one after another: each appended step starts when the previous ends.
// A sequence belongs to an object: its calls die with it, as its tweens do.
class TweenSequence {
public:
    TweenSequence() = default;
    TweenSequence(TweenManager* manager, GameObject* owner) : manager_(manager), owner_(owner) {}
    TweenSequence& Append(TweenRef tween);      // starts after the steps so far; its own delay is added
    TweenSequence& Append(float delaySeconds);  // a pause
    TweenSequence& Append(std::function<void()> callback);
    float duration() const { return total_; }

private:
    TweenManager* manager_ = nullptr;
    GameObject* owner_ = nullptr;
    float total_ = 0.0f;
};

class TweenManager {
public:
    explicit TweenManager(Context& ctx) : ctx_(ctx) {}

    TweenRef Move(GameObject* target, Vec2 to, float seconds);
    TweenRef LocalMove(GameObject* target, Vec2 to, float seconds);
    TweenRef RotateZ(GameObject* target, float toDegrees, float seconds);    // to an absolute local angle
    TweenRef RotateZBy(GameObject* target, float byDegrees, float seconds);  // by a relative angle
    TweenRef Scale(GameObject* target, Vec2 to, float seconds);
    TweenRef Value(GameObject* target, float from, float to, float seconds);
    TweenRef DelayedCall(GameObject* target, float seconds, std::function<void()> callback);
    TweenSequence Sequence(GameObject* owner) { return TweenSequence(this, owner); }

    void Cancel(uint64_t id, bool callOnComplete = false);
    void CancelAll(const GameObject* target, bool callOnComplete = false);
    bool IsTweening(const GameObject* target) const;
    bool IsTweening(uint64_t id) const;
    size_t Count() const;

    // Advances every tween by the frame's delta time.
    void Update(float dt) { Update(dt, 1); }

    // Fast stepping. Advances every tween by `frames` frames of `frameTime`, adding them to
    // the elapsed time one by one, as that many single updates would.
    void Update(float frameTime, int frames);
    // Of the next `maxFrames` frames of `frameTime` each, the first (counted from 1) in which
    // a tween starts (it takes its start values then), reports a value or completes;
    // maxFrames when none does before.
    int FramesUntilDue(float frameTime, int maxFrames) const;

private:
    friend class TweenRef;
    friend class TweenSequence;
    struct Data {
        uint64_t id = 0;
        TweenKind kind = TweenKind::Value;
        Handle<GameObject> target;
        bool hasTarget = false;
        float duration = 0, delay = 0, elapsed = 0;
        Ease ease = Ease::Linear;
        bool started = false;
        bool finished = false;
        uint64_t createdFrame = 0;
        Vec2 from2{}, to2{};
        float from1 = 0, to1 = 0;
        std::function<void()> onComplete;
        std::function<void(float)> onUpdate;
    };
    TweenRef Add(TweenKind kind, GameObject* target, float seconds);
    Data* Find(uint64_t id);
    const Data* Find(uint64_t id) const;
    Data* Lookup(uint64_t id) const;  // the tweens own their records: constness stops at the list
    void Begin(Data& d);
    void Apply(Data& d, float t);

    Context& ctx_;
    std::vector<std::unique_ptr<Data>> tweens_;
    std::vector<std::unique_ptr<Data>> spare_;  // finished, kept for reuse
    uint64_t nextId_ = 1;
    bool updating_ = false;
};

// Tweens in the current context.
namespace Tween {
TweenRef Move(GameObject* target, Vec2 to, float seconds);
TweenRef LocalMove(GameObject* target, Vec2 to, float seconds);
TweenRef RotateZ(GameObject* target, float toDegrees, float seconds);
TweenRef RotateZBy(GameObject* target, float byDegrees, float seconds);
TweenRef Scale(GameObject* target, Vec2 to, float seconds);
TweenRef Value(GameObject* target, float from, float to, float seconds);
TweenRef DelayedCall(GameObject* target, float seconds, std::function<void()> callback);
TweenSequence Sequence(GameObject* owner);
void CancelAll(const GameObject* target);
bool IsTweening(const GameObject* target);
}  // namespace Tween

}  // namespace Quillfen::Engine
