#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Task.h"

namespace Quillfen::Engine {

class Context;

// Runs the timed tasks of one context. Tasks resume in the order they were started.
class TaskScheduler {
public:
    explicit TaskScheduler(Context& ctx) : ctx_(ctx) {}
    ~TaskScheduler();

    // Runs the task at once up to its first suspension. With an owner, the task
    // ends when the owner is destroyed or its object is deactivated.
    TaskHandle Start(Task task, Component* owner = nullptr);
    // Ends a task; a task that is running right now ends when it next suspends.
    void Stop(TaskHandle handle);
    void StopAllOwnedBy(const Component* owner);
    // The same for every owner the test accepts, in one pass.
    void StopAllOwnedWhere(const std::function<bool(const Component*)>& test);
    void StopAll();
    bool IsRunning(TaskHandle handle) const;
    size_t Count() const;

    // Holds every task of an owner, and those it starts until let go (a task
    // started then runs up to its first suspension, as any task does): held
    // tasks do not resume and their waits stand still. Letting go resumes them
    // where they were: a wait with 0.3 s left when held wakes 0.3 s after.
    void Hold(const Component* owner);
    void LetGo(const Component* owner);
    bool IsHeld(const Component* owner) const;

    // Frame phases.
    void RunTimed();
    void RunEndOfFrame();

    // Earliest time at which a time-waiting task wakes, or a negative value when
    // some task wants the very next frame. Infinity when nothing waits.
    double NextWakeTime() const;

    // Fast stepping. Of the next `maxFrames` frames of `frameTime` each, the first (counted
    // from 1) in which a task resumes or is ended, predicting the clock exactly as
    // Context::StepFrames advances it; maxFrames when none is due before.
    int FramesUntilDue(float frameTime, int maxFrames) const;

    // Called with the message of an exception that escaped a task. By default
    // the message goes to stderr.
    std::function<void(const std::string&)> onError;

    // Used by the awaiters.
    double Now() const;
    uint64_t Frame() const;
    bool InEndOfFramePhase() const { return inEndOfFrame_; }

private:
    struct Entry {
        uint64_t id;
        Task::CoHandle root;
        std::unique_ptr<TaskChain> chain;
    };
    void Resume(Entry& e);
    void Purge();
    bool OwnerGone(const Entry& e) const;
    void HoldChain(TaskChain& chain) const;
    std::vector<Handle<const Component>> heldOwners_;  // an owner gone reads null

    Context& ctx_;
    std::vector<std::unique_ptr<Entry>> entries_;
    uint64_t nextId_ = 1;
    bool inEndOfFrame_ = false;
    int depth_ = 0;
};

}  // namespace Quillfen::Engine
