/*
 * Hands the task calls to the scheduler of the component's context, with the component as the
 * owner by which StopAllTasks finds its tasks.
 */
#include "engine/scene/Behaviour.h"

#include "engine/scene/Context.h"

namespace Quillfen::Engine {

TaskHandle Behaviour::StartTask(Task task) { return context().tasks.Start(std::move(task), this); }

void Behaviour::StopTask(TaskHandle& handle) {
    context().tasks.Stop(handle);
    handle = {};
}

void Behaviour::StopAllTasks() { context().tasks.StopAllOwnedBy(this); }

bool Behaviour::IsTaskRunning(TaskHandle handle) const { return context().tasks.IsRunning(handle); }

}  // namespace Quillfen::Engine
