/*
 * Runs coroutine chains on the context's virtual clock. Start runs a task at once up to its first
 * suspension; the awaiter it stops at records in the shared TaskChain which coroutine to resume
 * and when. RunTimed and RunEndOfFrame then scan the entries, resume what is due and end tasks
 * whose owner is gone. Stopping only marks a chain as cancelled, and Purge destroys the coroutine
 * frames once no task is on the call stack. Holding an owner freezes its chains without ending
 * them.
 */
#include "engine/scene/TaskScheduler.h"

#include "engine/services/ErrorOutput.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/scene/Context.h"

namespace Quillfen::Engine {

namespace {
// Virtual time is a float sum; a wait that lands within this margin is due.
constexpr double kTimeEpsilon = 1e-4;
}  // namespace

void WaitAwaiter::await_suspend(Task::CoHandle h) const noexcept {
    TaskChain* chain = h.promise().chain;
    chain->leaf = h;
    chain->wake = WakeKind::Time;
    chain->wakeTime = chain->scheduler->Now() + seconds;
    // The frame bound keeps Wait(0) from resuming in the frame that began it, even though its time
    // is already due.
    chain->wakeFrame = chain->scheduler->Frame() + 1;
}

void NextFrameAwaiter::await_suspend(Task::CoHandle h) const noexcept {
    TaskChain* chain = h.promise().chain;
    chain->leaf = h;
    chain->wake = WakeKind::NextFrame;
    chain->wakeFrame = chain->scheduler->Frame() + 1;
}

void EndOfFrameAwaiter::await_suspend(Task::CoHandle h) const noexcept {
    TaskChain* chain = h.promise().chain;
    chain->leaf = h;
    chain->wake = WakeKind::EndOfFrame;
    const uint64_t frame = chain->scheduler->Frame();
    // Awaited before the end-of-frame pass, it resumes in that same frame's pass. Awaited during
    // the pass in frame 7, it gets wakeFrame 8, so a loop on EndOfFrame runs once per frame.
    chain->wakeFrame = chain->scheduler->InEndOfFramePhase() ? frame + 1 : frame;
}

TaskScheduler::~TaskScheduler() {
    for (auto& e : entries_) {
        // Sub-tasks are Task objects living in their parent's coroutine frame, so destroying the
        // root frees the whole chain.
        if (e->root) e->root.destroy();
    }
}

double TaskScheduler::Now() const { return ctx_.time.time; }
uint64_t TaskScheduler::Frame() const { return ctx_.time.frameCount; }

TaskHandle TaskScheduler::Start(Task task, Component* owner) {
    if (!task.valid()) return {};
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->root = task.Release();
    entry->chain = std::make_unique<TaskChain>();
    entry->chain->scheduler = this;
    entry->chain->leaf = entry->root;
    if (owner) {
        entry->chain->owner = owner;
        // Recorded apart from the handle, which reads as null once the owner dies: this tells a
        // task that lost its owner from one that never had any.
        entry->chain->hasOwner = true;
    }
    entry->root.promise().chain = entry->chain.get();
    // The entry lives on the heap, so this pointer stays good when the task starts others and
    // entries_ reallocates.
    Entry* raw = entry.get();
    entries_.push_back(std::move(entry));
    const TaskHandle handle{raw->id};
    Resume(*raw);
    return handle;
}

// Continues the innermost coroutine until the chain suspends again or its root finishes.
// Exceptions do not escape resume(): each promise stores its own, awaiting parents rethrow it, and
// what reaches the root is reported below. That is why depth_ and running can be restored without
// a guard.
void TaskScheduler::Resume(Entry& e) {
    TaskChain& chain = *e.chain;
    chain.wake = WakeKind::NextFrame;  // overwritten by the awaiter it stops at
    chain.running = true;
    ++depth_;
    chain.leaf.resume();
    --depth_;
    chain.running = false;
    // A task of a held owner (one started while it is held) stops at its first suspension.
    if (chain.hasOwner && !chain.held && !heldOwners_.empty() && IsHeld(chain.owner.Get())) HoldChain(chain);
    if (chain.wake == WakeKind::Done) {
        if (auto err = e.root.promise().error) {
            std::string message = "task failed";
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& ex) {
                message = std::string("task failed: ") + ex.what();
            } catch (...) {
            }
            if (onError) {
                onError(message);
            } else {
                PrintMessage(message);
            }
        }
    }
}

// An inactive object ends its tasks rather than pausing them. Disabling just the component does
// not, since only the object's activity in the hierarchy is tested.
bool TaskScheduler::OwnerGone(const Entry& e) const {
    if (!e.chain->hasOwner) return false;
    Component* owner = e.chain->owner.Get();
    return owner == nullptr || !owner->gameObject()->activeInHierarchy();
}

void TaskScheduler::Stop(TaskHandle handle) {
    if (!handle) return;
    for (auto& e : entries_) {
        if (e->id == handle.id) e->chain->cancelled = true;
    }
    // With a task on the stack the entries must stay in place, so removal is left to a later
    // purge. A task that stops itself therefore runs on to its next suspension.
    if (depth_ == 0) Purge();
}

void TaskScheduler::StopAllOwnedBy(const Component* owner) {
    for (auto& e : entries_) {
        if (e->chain->hasOwner && e->chain->owner.Get() == owner) e->chain->cancelled = true;
    }
    if (depth_ == 0) Purge();
}

void TaskScheduler::StopAllOwnedWhere(const std::function<bool(const Component*)>& test) {
    for (auto& e : entries_) {
        if (!e->chain->hasOwner) continue;
        if (const Component* owner = e->chain->owner.Get(); owner && test(owner)) e->chain->cancelled = true;
    }
    if (depth_ == 0) Purge();
}

void TaskScheduler::StopAll() {
    for (auto& e : entries_) e->chain->cancelled = true;
    if (depth_ == 0) Purge();
}

void TaskScheduler::HoldChain(TaskChain& chain) const {
    if (chain.held || chain.wake == WakeKind::Done) return;
    chain.held = true;
    // The remainder is stored because the clock runs on during the hold. A wait due at 5.0 and
    // held at 3.0 keeps 2.0; let go at 10.0, it is due at 12.0.
    chain.heldLeft = chain.wake == WakeKind::Time ? chain.wakeTime - Now() : 0.0;
}

void TaskScheduler::Hold(const Component* owner) {
    if (!owner || IsHeld(owner)) return;
    std::erase_if(heldOwners_, [](const Handle<const Component>& h) { return !h; });
    heldOwners_.emplace_back(owner);
    // A running chain is skipped because its next wait is not known yet; Resume holds it once it
    // suspends.
    for (auto& e : entries_)
        if (e->chain->hasOwner && e->chain->owner.Get() == owner && !e->chain->running) HoldChain(*e->chain);
}

void TaskScheduler::LetGo(const Component* owner) {
    if (!owner || !IsHeld(owner)) return;
    std::erase_if(heldOwners_, [owner](const Handle<const Component>& h) { return !h || h.Get() == owner; });
    for (auto& e : entries_) {
        TaskChain& c = *e->chain;
        if (!c.held || !c.hasOwner || c.owner.Get() != owner) continue;
        c.held = false;
        if (c.wake == WakeKind::Time) c.wakeTime = Now() + c.heldLeft;
    }
}

bool TaskScheduler::IsHeld(const Component* owner) const {
    return owner && std::any_of(heldOwners_.begin(), heldOwners_.end(),
                                [owner](const Handle<const Component>& h) { return h.Get() == owner; });
}

bool TaskScheduler::IsRunning(TaskHandle handle) const {
    for (const auto& e : entries_) {
        if (e->id == handle.id) return !e->chain->cancelled && e->chain->wake != WakeKind::Done;
    }
    return false;
}

size_t TaskScheduler::Count() const {
    size_t n = 0;
    for (const auto& e : entries_) n += (!e->chain->cancelled && e->chain->wake != WakeKind::Done);
    return n;
}

void TaskScheduler::Purge() {
    std::erase_if(entries_, [this](std::unique_ptr<Entry>& e) {
        const bool finished = e->chain->wake == WakeKind::Done || e->chain->cancelled || OwnerGone(*e);
        // Destroying a coroutine that is not suspended is undefined behaviour, so a running chain
        // stays until a later purge.
        if (!finished || e->chain->running) return false;
        e->root.destroy();
        e->root = {};
        return true;
    });
}

void TaskScheduler::RunTimed() {
    const double now = Now();
    const uint64_t frame = Frame();
    // Tasks started during this pass lie beyond the count taken here. They have already run to
    // their first suspension and wait for a later pass.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        TaskChain& c = *e.chain;
        if (c.cancelled || c.running || c.wake == WakeKind::Done) continue;
        // Tested before the hold, so a held task still ends with its owner.
        if (OwnerGone(e)) {
            c.cancelled = true;
            continue;
        }
        if (c.held) continue;
        const bool due = (c.wake == WakeKind::NextFrame && frame >= c.wakeFrame) ||
                         (c.wake == WakeKind::Time && frame >= c.wakeFrame && now + kTimeEpsilon >= c.wakeTime);
        if (due) Resume(e);
    }
    Purge();
}

void TaskScheduler::RunEndOfFrame() {
    // Read by EndOfFrameAwaiter through InEndOfFramePhase, so it must be set before the first
    // resume and cleared after the last.
    inEndOfFrame_ = true;
    const uint64_t frame = Frame();
    const size_t count = entries_.size();
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        TaskChain& c = *e.chain;
        if (c.cancelled || c.running || c.wake != WakeKind::EndOfFrame || frame < c.wakeFrame) continue;
        if (OwnerGone(e)) {
            c.cancelled = true;
            continue;
        }
        if (c.held) continue;
        Resume(e);
    }
    inEndOfFrame_ = false;
    Purge();
}

// Gives the earliest timed wake, infinity when nothing unheld is waiting, or -1 as soon as one
// chain waits for a frame rather than a time.
double TaskScheduler::NextWakeTime() const {
    double next = std::numeric_limits<double>::infinity();
    for (const auto& e : entries_) {
        const TaskChain& c = *e->chain;
        if (c.cancelled || c.wake == WakeKind::Done || c.held) continue;
        if (c.wake == WakeKind::Time) {
            next = std::min(next, c.wakeTime);
        } else {
            return -1.0;
        }
    }
    return next;
}

// Tells how many frames can be advanced before a task needs attention, from 1 up to maxFrames.
// With the time at 1.0, frames of 0.25 and a wake at 1.5, the sums are 1.25 and 1.5, so the result
// is 2 if maxFrames allows it.
int TaskScheduler::FramesUntilDue(float frameTime, int maxFrames) const {
    if (maxFrames <= 1) return 1;
    double wake = std::numeric_limits<double>::infinity();
    for (const auto& e : entries_) {
        const TaskChain& c = *e->chain;
        // Ended but not yet released, or about to be ended because its owner went away: the
        // next frame destroys its frame (and runs its destructors).
        if (c.cancelled || c.wake == WakeKind::Done || OwnerGone(*e)) return 1;
        if (c.held) continue;                    // nothing of it is due until its owner is let go
        if (c.wake != WakeKind::Time) return 1;  // the next frame, or its end
        wake = std::min(wake, c.wakeTime);
    }
    if (wake == std::numeric_limits<double>::infinity()) return maxFrames;
    // The same sum and the same test as a frame-by-frame run: time += frameTime each frame.
    double now = Now();
    // Adding step by step reproduces the rounding of the real clock; a division could land one
    // frame off.
    for (int frames = 1; frames < maxFrames; ++frames) {
        now += frameTime;
        if (now + kTimeEpsilon >= wake) return frames;
    }
    return maxFrames;
}

}  // namespace Quillfen::Engine
