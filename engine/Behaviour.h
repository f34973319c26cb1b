#pragma once
#include "engine/Context.h"

namespace Quillfen::Engine {

// A component that runs timed tasks of its own. Its tasks end when it is
// destroyed or its object is deactivated.
class Behaviour : public Component {
public:
    TaskHandle StartTask(Task task) { return context().tasks.Start(std::move(task), this); }
    void StopTask(TaskHandle& handle) {
        context().tasks.Stop(handle);
        handle = {};
    }
    void StopAllTasks() { context().tasks.StopAllOwnedBy(this); }
    bool IsTaskRunning(TaskHandle handle) const { return context().tasks.IsRunning(handle); }
};

}  // namespace Quillfen::Engine
