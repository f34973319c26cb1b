#pragma once
#include "engine/scene/Object.h"
#include "engine/scene/Task.h"

namespace Quillfen::Engine {

// A component that runs timed tasks of its own. Its tasks end when it is
// destroyed or its object is deactivated.
class Behaviour : public Component {
public:
    TaskHandle StartTask(Task task);
    void StopTask(TaskHandle& handle);
    void StopAllTasks();
    bool IsTaskRunning(TaskHandle handle) const;
};

}  // namespace Quillfen::Engine
