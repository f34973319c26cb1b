/*
 * Drives timed changes of an object's transform, of plain numbers and of delayed calls. The
 * factory methods put a record in a list sorted by id and hand back a reference that looks the
 * record up again for each setting. Update then adds time, waits out the delay, reads the start
 * values, writes the eased value and fires the completion callback. Cancelling only marks a record
 * as finished; the end of Update takes it out and keeps it for reuse. FramesUntilDue repeats
 * Update's arithmetic to tell how many frames can be run together.
 */
#include "engine/motion/Tween.h"

#include <algorithm>

#include "engine/scene/Context.h"

namespace Quillfen::Engine {

namespace {
// Seconds by which a delay or duration may be reached early, so that a float sum landing just
// short does not cost one more frame. Update and FramesUntilDue must use the same value to agree
// on the frame.
constexpr float kTimeEpsilon = 1e-4f;
}

// Maps progress 0..1 to a blend factor that is 0 at the start and 1 at the end for each curve.
float ApplyEase(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            // Both halves give 0.5 at t = 0.5, so the curve has no jump where they meet.
            return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::OutBack: {
            constexpr float s = 1.70158f;
            const float u = t - 1.0f;
            // Overshoots before settling: t = 0.5 gives u = -0.5 and about 1.088, so callers must
            // accept factors above 1.
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
    }
    return t;
}

// Like the other setters, does nothing on an empty reference or once the tween has finished, as
// Find then gives null.
TweenRef& TweenRef::SetEase(Ease ease) {
    if (auto* d = manager_ ? manager_->Find(id_) : nullptr) d->ease = ease;
    return *this;
}
// Replaces the delay. Call it before TweenSequence::Append, which adds the sequence's offset to
// the same field; a later call would lose that offset.
TweenRef& TweenRef::SetDelay(float seconds) {
    if (auto* d = manager_ ? manager_->Find(id_) : nullptr) d->delay = seconds;
    return *this;
}
TweenRef& TweenRef::OnComplete(std::function<void()> callback) {
    if (auto* d = manager_ ? manager_->Find(id_) : nullptr) d->onComplete = std::move(callback);
    return *this;
}
TweenRef& TweenRef::OnUpdate(std::function<void(float)> callback) {
    if (auto* d = manager_ ? manager_->Find(id_) : nullptr) d->onUpdate = std::move(callback);
    return *this;
}

// Chaining is done by delays alone: with 0.5 s so far, a tween of delay 0.2 and duration 1 gets
// delay 0.7 and the total becomes 1.7. Cancelling one step therefore does not move the later ones.
TweenSequence& TweenSequence::Append(TweenRef tween) {
    if (auto* d = manager_ ? manager_->Find(tween.id()) : nullptr) {
        d->delay += total_;
        total_ = d->delay + d->duration;
    }
    return *this;
}
TweenSequence& TweenSequence::Append(float delaySeconds) {
    total_ += delaySeconds;
    return *this;
}
TweenSequence& TweenSequence::Append(std::function<void()> callback) {
    // The call takes no time of its own, so the next step starts at the same moment. Without an
    // owner the callback is dropped.
    if (manager_ && owner_) manager_->DelayedCall(owner_, total_, std::move(callback));
    return *this;
}

TweenRef TweenManager::Add(TweenKind kind, GameObject* target, float seconds) {
    std::unique_ptr<Data> d;
    if (spare_.empty()) {
        d = std::make_unique<Data>();
    } else {
        // Update reset this record to defaults before storing it, so only fields that differ need
        // setting here.
        d = std::move(spare_.back());
        spare_.pop_back();
    }
    // Ids only grow and are not reused: appending keeps the list sorted for Lookup, and an old
    // TweenRef cannot reach a recycled record.
    d->id = nextId_++;
    d->kind = kind;
    if (target) {
        d->target = target;
        // Tells a tween made without a target, which runs on, from one whose target is gone, which
        // must end.
        d->hasTarget = true;
    }
    d->duration = seconds < 0 ? 0 : seconds;
    d->createdFrame = ctx_.time.frameCount;
    const uint64_t id = d->id;
    tweens_.push_back(std::move(d));
    return TweenRef(this, id);
}

// The list is in the order tweens were made, which is the order of their ids.
TweenManager::Data* TweenManager::Lookup(uint64_t id) const {
    auto it = std::lower_bound(tweens_.begin(), tweens_.end(), id,
                               [](const std::unique_ptr<Data>& d, uint64_t key) { return d->id < key; });
    // A finished record can stay in the list until the end of Update, but counts as gone here.
    return (it != tweens_.end() && (*it)->id == id && !(*it)->finished) ? it->get() : nullptr;
}
TweenManager::Data* TweenManager::Find(uint64_t id) { return Lookup(id); }
const TweenManager::Data* TweenManager::Find(uint64_t id) const { return Lookup(id); }

TweenRef TweenManager::Move(GameObject* target, Vec2 to, float seconds) {
    TweenRef r = Add(TweenKind::Move, target, seconds);
    // Cannot be null: Add has just appended the record, unfinished. Only the end value is stored;
    // Begin reads the start.
    Find(r.id())->to2 = to;
    return r;
}
TweenRef TweenManager::LocalMove(GameObject* target, Vec2 to, float seconds) {
    TweenRef r = Add(TweenKind::LocalMove, target, seconds);
    Find(r.id())->to2 = to;
    return r;
}
TweenRef TweenManager::RotateZ(GameObject* target, float toDegrees, float seconds) {
    TweenRef r = Add(TweenKind::RotateZ, target, seconds);
    Find(r.id())->to1 = toDegrees;
    return r;
}
TweenRef TweenManager::RotateZBy(GameObject* target, float byDegrees, float seconds) {
    TweenRef r = Add(TweenKind::RotateZBy, target, seconds);
    Find(r.id())->to1 = byDegrees;
    return r;
}
TweenRef TweenManager::Scale(GameObject* target, Vec2 to, float seconds) {
    TweenRef r = Add(TweenKind::Scale, target, seconds);
    Find(r.id())->to2 = to;
    return r;
}
TweenRef TweenManager::Value(GameObject* target, float from, float to, float seconds) {
    TweenRef r = Add(TweenKind::Value, target, seconds);
    Data* d = Find(r.id());
    d->from1 = from;
    d->to1 = to;
    return r;
}
TweenRef TweenManager::DelayedCall(GameObject* target, float seconds, std::function<void()> callback) {
    // With zero duration the tween completes in the first update that reaches its delay, and its
    // completion is the call.
    TweenRef r = Add(TweenKind::Call, target, 0.0f);
    Data* d = Find(r.id());
    d->delay = seconds;
    d->onComplete = std::move(callback);
    return r;
}

void TweenManager::Cancel(uint64_t id, bool callOnComplete) {
    if (Data* d = Find(id)) {
        // Marked before the callback, so that cancelling the same id from inside it finds nothing.
        // The target keeps its present value; the end value is not applied.
        d->finished = true;
        if (callOnComplete && d->onComplete) d->onComplete();
    }
}

void TweenManager::CancelAll(const GameObject* target, bool callOnComplete) {
    // By index, since a callback may add tweens and reallocate the list. The size is read again
    // each round, so tweens added for this target are cancelled too.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Data& d = *tweens_[i];
        if (!d.finished && d.hasTarget && d.target.Get() == target) {
            d.finished = true;
            if (callOnComplete && d.onComplete) d.onComplete();
        }
    }
}

bool TweenManager::IsTweening(const GameObject* target) const {
    for (const auto& d : tweens_)
        if (!d->finished && d->hasTarget && d->target.Get() == target) return true;
    return false;
}
bool TweenManager::IsTweening(uint64_t id) const { return Find(id) != nullptr; }

size_t TweenManager::Count() const {
    size_t n = 0;
    for (const auto& d : tweens_) n += !d->finished;
    return n;
}

// Runs once, when the delay is over and not at creation, so a chained tween starts from where the
// earlier steps left the object.
void TweenManager::Begin(Data& d) {
    d.started = true;
    GameObject* go = d.target.Get();
    if (!go) return;
    Transform* t = go->transform();
    switch (d.kind) {
        case TweenKind::Move:
            d.from2 = t->position();
            break;
        case TweenKind::LocalMove:
            d.from2 = t->localPosition;
            break;
        case TweenKind::RotateZ:
            d.from1 = t->localRotation;
            break;
        case TweenKind::RotateZBy:
            d.from1 = t->localRotation;
            // Turns the relative angle into an absolute end: at 30 degrees, a turn by 45 ends at
            // 75. A second run would add the angle again.
            d.to1 = d.from1 + d.to1;
            break;
        case TweenKind::Scale:
            d.from2 = t->localScale;
            break;
        default:
            break;
    }
}

void TweenManager::Apply(Data& d, float t) {
    const float e = ApplyEase(d.ease, t);
    GameObject* go = d.target.Get();
    Transform* tr = go ? go->transform() : nullptr;
    switch (d.kind) {
        case TweenKind::Move:
            if (tr) tr->SetPosition(Vec2::Lerp(d.from2, d.to2, e));
            break;
        case TweenKind::LocalMove:
            if (tr) tr->localPosition = Vec2::Lerp(d.from2, d.to2, e);
            break;
        case TweenKind::RotateZ:
        case TweenKind::RotateZBy:
            if (tr) tr->localRotation = d.from1 + (d.to1 - d.from1) * e;
            break;
        case TweenKind::Scale:
            if (tr) tr->localScale = Vec2::Lerp(d.from2, d.to2, e);
            break;
        case TweenKind::Value:
            if (d.onUpdate) d.onUpdate(d.from1 + (d.to1 - d.from1) * e);
            break;
        case TweenKind::Call:
            break;
    }
}

void TweenManager::Update(float frameTime, int frames) {
    const uint64_t frame = ctx_.time.frameCount;
    updating_ = true;
    // Tweens added by callbacks during this pass lie beyond this count and wait for a later
    // update.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Data* d = tweens_[i].get();
        // A tween made in frame 7 first gains time in frame 8.
        if (d->finished || frame <= d->createdFrame) continue;
        if (d->hasTarget && !d->target) {  // the target is gone: the tween dies silently
            d->finished = true;
            continue;
        }
        // Not a multiplication: that could round differently from single updates and shift the
        // frame in which a tween ends.
        for (int f = 0; f < frames; ++f) d->elapsed += frameTime;
        if (d->elapsed + kTimeEpsilon < d->delay) continue;
        if (!d->started) Begin(*d);
        const float run = d->elapsed - d->delay;
        const bool done = d->duration <= 0.0f || run + kTimeEpsilon >= d->duration;
        // The end is exactly 1 and a zero duration is never divided by. The clamp catches a run
        // slightly below zero, which the epsilon lets through.
        const float t = done ? 1.0f : std::clamp(run / d->duration, 0.0f, 1.0f);
        Apply(*d, t);
        // The onUpdate callback in Apply may have cancelled this tween; then its completion must
        // not fire.
        if (done && !d->finished) {
            d->finished = true;
            if (d->onComplete) {
                auto callback = std::move(d->onComplete);
                callback();  // may add tweens: d stays valid, the list is only appended to
            }
        }
    }
    updating_ = false;
    // Finished ones go (what their callbacks hold goes with them now) and are kept for the next tweens.
    auto kept = tweens_.begin();
    // Moves the remaining records forward without changing their order, which Lookup's binary
    // search needs.
    for (auto& d : tweens_) {
        if (d->finished) {
            *d = Data{};
            spare_.push_back(std::move(d));
        } else {
            if (&*kept != &d) *kept = std::move(d);
            ++kept;
        }
    }
    tweens_.erase(kept, tweens_.end());
}

int TweenManager::FramesUntilDue(float frameTime, int maxFrames) const {
    int best = maxFrames;
    // Tweens made together share their timing: the last answer is kept for the next equal one.
    const Data* last = nullptr;
    int lastAnswer = 0;
    for (const auto& p : tweens_) {
        if (best <= 1) break;
        const Data& d = *p;
        if (d.finished || (d.hasTarget && !d.target)) continue;  // the latter dies unseen
        // Reports its value in each update, so the very next frame is due.
        if (d.started && d.kind == TweenKind::Value && d.onUpdate) return 1;
        if (last && last->elapsed == d.elapsed && last->delay == d.delay && last->duration == d.duration &&
            last->started == d.started) {
            best = std::min(best, lastAnswer);
            continue;
        }
        // The same float sums and tests as Update; the start counts, it reads the target.
        float elapsed = d.elapsed;
        int answer = best;
        // Only frames before the best so far matter. A started tween with no delay, elapsed 0 and
        // duration 0.3 is due at f = 3 with frames of 0.1.
        for (int f = 1; f < best; ++f) {
            elapsed += frameTime;
            if (!d.started) {
                if (elapsed + kTimeEpsilon < d.delay) continue;
                answer = f;
                break;
            }
            if (d.duration <= 0.0f || (elapsed - d.delay) + kTimeEpsilon >= d.duration) {
                answer = f;
                break;
            }
        }
        last = &d;
        lastAnswer = answer;
        best = std::min(best, answer);
    }
    return best;
}

namespace Tween {
// Each call reaches the engine through its target: a tween belongs to the
// context of the object it moves, whichever context is current.
TweenRef Move(GameObject* target, Vec2 to, float seconds) { return target->context().tweens.Move(target, to, seconds); }
// The target must not be null here, unlike in TweenManager, since the context is reached through
// it.
TweenRef LocalMove(GameObject* target, Vec2 to, float seconds) {
    return target->context().tweens.LocalMove(target, to, seconds);
}
TweenRef RotateZ(GameObject* target, float toDegrees, float seconds) {
    return target->context().tweens.RotateZ(target, toDegrees, seconds);
}
TweenRef RotateZBy(GameObject* target, float byDegrees, float seconds) {
    return target->context().tweens.RotateZBy(target, byDegrees, seconds);
}
TweenRef Scale(GameObject* target, Vec2 to, float seconds) {
    return target->context().tweens.Scale(target, to, seconds);
}
TweenRef Value(GameObject* target, float from, float to, float seconds) {
    return target->context().tweens.Value(target, from, to, seconds);
}
TweenRef DelayedCall(GameObject* target, float seconds, std::function<void()> callback) {
    return target->context().tweens.DelayedCall(target, seconds, std::move(callback));
}
TweenSequence Sequence(GameObject* owner) { return owner->context().tweens.Sequence(owner); }
// Leaves callOnComplete at false, so completion callbacks do not run.
void CancelAll(const GameObject* target) { target->context().tweens.CancelAll(target); }
bool IsTweening(const GameObject* target) { return target->context().tweens.IsTweening(target); }
}  // namespace Tween

}  // namespace Quillfen::Engine
