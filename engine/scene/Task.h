#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/scene/Object.h"

namespace Quillfen::Engine {

class Component;
class TaskScheduler;

// What a suspended task chain waits for.
enum class WakeKind { Start, Time, NextFrame, EndOfFrame, Done };

// Shared by the coroutines of one chain (a task and the sub-tasks it awaits).
struct TaskChain {
    std::coroutine_handle<> leaf;  // innermost suspended coroutine
    WakeKind wake = WakeKind::Start;
    double wakeTime = 0.0;
    uint64_t wakeFrame = 0;  // earliest frame in which the chain may resume
    bool cancelled = false;
    bool running = false;
    // Held with its owner (TaskScheduler::Hold): it does not resume, and a wait
    // keeps the time it had left (heldLeft) until the owner is let go.
    bool held = false;
    double heldLeft = 0.0;
    Handle<Component> owner;
    bool hasOwner = false;
    TaskScheduler* scheduler = nullptr;
};

// A timed sequence written as a C++20 coroutine. Started with
// Component::StartTask or TaskScheduler::Start; it may co_await Wait(s),
// NextFrame(), EndOfFrame() and other tasks.
class [[nodiscard]] Task {
public:
    struct promise_type {
        TaskChain* chain = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation) {
                    p.chain->leaf = p.continuation;
                    return p.continuation;
                }
                p.chain->wake = WakeKind::Done;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using CoHandle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(CoHandle h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (handle_) handle_.destroy();
    }

    bool valid() const { return static_cast<bool>(handle_); }
    CoHandle Release() { return std::exchange(handle_, {}); }

    // Awaiting a sub-task runs it at once, inside the same chain.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(CoHandle parent) noexcept {
        auto& child = handle_.promise();
        child.chain = parent.promise().chain;
        child.continuation = parent;
        child.chain->leaf = handle_;
        return handle_;
    }
    void await_resume() {
        if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
    }

private:
    CoHandle handle_;
};

// Identifies a started task; StopTask ends it. Zero means none.
struct TaskHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TaskHandle&) const = default;
};

struct WaitAwaiter {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::CoHandle h) const noexcept;
    void await_resume() const noexcept {}
};
struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::CoHandle h) const noexcept;
    void await_resume() const noexcept {}
};
struct EndOfFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::CoHandle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes in the first frame whose time is at least `seconds` later (and never
// in the frame that started the wait).
inline WaitAwaiter Wait(float seconds) { return {seconds}; }
inline NextFrameAwaiter NextFrame() { return {}; }
inline EndOfFrameAwaiter EndOfFrame() { return {}; }

}  // namespace Quillfen::Engine
