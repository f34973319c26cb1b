/*
 * Starts coroutine tasks on a Context and steps it by hand with fixed frame times, checking on
 * which frame each task resumes. Frames pass here through calls to Step, so the expected counts
 * are exact. The coroutines at the top report through pointers to variables of the test body,
 * which therefore have to outlive the tasks. The later tests cover how a task ends or pauses:
 * through its handle, through its owner or by an exception.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/Context.h"

using namespace Quillfen::Engine;

namespace {

struct Owner : Component {};

// A target still at 0 means the task has not woken, so callers set their variable to 0 first and a
// wake has to fall on a later frame than 0.
Task WaitThenMark(float seconds, uint64_t* wokeAt) {
    co_await Wait(seconds);
    *wokeAt = Context::Current().time.frameCount;
}

Task Steps(std::vector<std::string>* log) {
    log->push_back("begin");
    co_await NextFrame();
    log->push_back("next-frame");
    co_await EndOfFrame();
    log->push_back("end-of-frame");
    co_await Wait(0.1f);
    log->push_back("waited");
}

Task Child(std::vector<std::string>* log) {
    log->push_back("child-begin");
    co_await Wait(0.05f);
    log->push_back("child-end");
}

Task Parent(std::vector<std::string>* log) {
    log->push_back("parent-begin");
    co_await Child(log);
    log->push_back("parent-after-child");
}

// Waits a frame first, so the exception is thrown during Step and not during Start, which runs a
// task up to its first wait.
Task Throws() {
    co_await NextFrame();
    throw std::runtime_error("boom");
}

}  // namespace

struct WaitCase {
    int fps;
    float wait;
    uint64_t frames;  // frames after the start until the task wakes
};

TEST(Tasks, WaitsLandOnTheRightFrame) {
    // Waits shorter than a frame, such as 0 s or 0.01 s at 60 fps, still take one frame. The
    // others come to wait times fps: 0.3 s at 50 fps is 15 frames, although neither 0.3 nor 1/50
    // is exact in a float.
    const std::vector<WaitCase> cases{
        {60, 0.5f, 30},     {60, 1.0f, 60},   {30, 0.5f, 15}, {60, 0.0f, 1},   {60, 0.01f, 1},
        {60, 1 / 60.0f, 1}, {144, 1.0f, 144}, {50, 0.3f, 15}, {60, 2.4f, 144}, {60, 0.2f, 12},
    };
    for (const auto& c : cases) {
        Context ctx;
        ctx.Step(1.0f / static_cast<float>(c.fps));  // start mid-run, not at time zero
        const uint64_t startFrame = ctx.time.frameCount;
        uint64_t wokeAt = 0;
        ctx.tasks.Start(WaitThenMark(c.wait, &wokeAt));
        // Gives up after 4 s of frames, well past the longest wait of 2.4 s. If the task never
        // wakes, 0 minus startFrame wraps round to a huge unsigned number and the comparison
        // fails.
        for (int i = 0; i < c.fps * 4 && wokeAt == 0; ++i) ctx.Step(1.0f / static_cast<float>(c.fps));
        EXPECT_EQ(wokeAt - startFrame, c.frames) << c.fps << " fps, wait " << c.wait;
    }
}

TEST(Tasks, NextFrameEndOfFrameAndSubTasksRunInOrder) {
    Context ctx;
    std::vector<std::string> log;
    ctx.tasks.Start(Steps(&log));
    EXPECT_EQ(log, std::vector<std::string>{"begin"}) << "a task runs at once up to its first wait";
    ctx.Step(1 / 60.0f);
    EXPECT_EQ(log.size(), 3u) << "next frame, then the end of that same frame";
    // 0.1 s is six frames, counted from the end of the frame just stepped.
    for (int i = 0; i < 6; ++i) ctx.Step(1 / 60.0f);
    EXPECT_EQ(log.back(), "waited");

    std::vector<std::string> nested;
    ctx.tasks.Start(Parent(&nested));
    EXPECT_EQ(nested, (std::vector<std::string>{"parent-begin", "child-begin"}));
    // 0.05 s is three frames, and the parent has to go on in the same step in which its child
    // ends.
    for (int i = 0; i < 3; ++i) ctx.Step(1 / 60.0f);
    EXPECT_EQ(nested, (std::vector<std::string>{"parent-begin", "child-begin", "child-end", "parent-after-child"}));
    EXPECT_EQ(ctx.tasks.Count(), 0u);
}

TEST(Tasks, StopAndOwnerDeathEndTasks) {
    Context ctx;
    uint64_t stopped = 0, ownerDestroyed = 0, ownerDeactivated = 0, free = 0;
    const TaskHandle h = ctx.tasks.Start(WaitThenMark(0.1f, &stopped));
    GameObject* a = ctx.CreateObject("a");
    GameObject* b = ctx.CreateObject("b");
    ctx.tasks.Start(WaitThenMark(0.1f, &ownerDestroyed), a->AddComponent<Owner>());
    ctx.tasks.Start(WaitThenMark(0.1f, &ownerDeactivated), b->AddComponent<Owner>());
    // With no owner and no Stop, this task must wake. It proves that the 20 frames below are
    // enough for a 0.1 s wait, so the zeros of the other three mean they were ended.
    ctx.tasks.Start(WaitThenMark(0.1f, &free));
    EXPECT_TRUE(ctx.tasks.IsRunning(h));
    ctx.tasks.Stop(h);
    EXPECT_FALSE(ctx.tasks.IsRunning(h));
    ctx.Destroy(a);
    b->SetActive(false);
    for (int i = 0; i < 20; ++i) ctx.Step(1 / 60.0f);
    b->SetActive(true);  // reactivation does not revive the task
    for (int i = 0; i < 20; ++i) ctx.Step(1 / 60.0f);
    EXPECT_EQ(stopped, 0u);
    EXPECT_EQ(ownerDestroyed, 0u);
    EXPECT_EQ(ownerDeactivated, 0u);
    EXPECT_NE(free, 0u);
    EXPECT_EQ(ctx.tasks.Count(), 0u);
}

TEST(Tasks, AnEscapingExceptionIsReported) {
    Context ctx;
    std::string reported;
    ctx.tasks.onError = [&](const std::string& m) { reported = m; };
    ctx.tasks.Start(Throws());
    ctx.Step(1 / 60.0f);
    EXPECT_NE(reported.find("boom"), std::string::npos);
    EXPECT_EQ(ctx.tasks.Count(), 0u);
}

TEST(Tasks, AHeldOwnersTasksStandStillAndResumeWhereTheyWere) {
    // Frames of 1/60 s. Owner a's task waits 1 s; a is held 0.25 s in (0.75 s
    // left) for 2 s, during which it starts a second task that waits 0.5 s.
    // Others run on. Let go, the first wakes 0.75 s later, the second 0.5 s later.
    Context ctx;
    GameObject* object = ctx.CreateObject("a");
    auto* a = object->AddComponent<Owner>();
    uint64_t first = 0, second = 0, other = 0;
    ctx.tasks.Start(WaitThenMark(1.0f, &first), a);
    for (int i = 0; i < 15; ++i) ctx.Step(1 / 60.0f);
    ctx.tasks.Hold(a);
    EXPECT_TRUE(ctx.tasks.IsHeld(a));
    ctx.tasks.Start(WaitThenMark(0.5f, &second), a);
    ctx.tasks.Start(WaitThenMark(0.5f, &other));
    // Fast stepping sees nothing of the held tasks coming: the free task's wake is next.
    EXPECT_EQ(ctx.tasks.FramesUntilDue(1 / 60.0f, 600), 30);
    for (int i = 0; i < 120; ++i) ctx.Step(1 / 60.0f);
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(second, 0u);
    EXPECT_EQ(other, 15u + 30u);
    // The second argument is the limit of the search, and it comes back unchanged when no task is
    // due.
    EXPECT_EQ(ctx.tasks.FramesUntilDue(1 / 60.0f, 600), 600) << "nothing is due while held";
    const uint64_t letGo = ctx.time.frameCount;
    ctx.tasks.LetGo(a);
    EXPECT_FALSE(ctx.tasks.IsHeld(a));
    // The loop ends when the first task wakes, so the second must have woken by then. The first
    // has 60 - 15 = 45 frames left, the second its full 30, since it started under the hold.
    for (int i = 0; i < 60 && first == 0; ++i) ctx.Step(1 / 60.0f);
    EXPECT_EQ(second - letGo, 30u);
    EXPECT_EQ(first - letGo, 45u);
    EXPECT_EQ(ctx.tasks.Count(), 0u);
    // Holding an owner that goes away leaves nothing held behind.
    ctx.tasks.Hold(a);
    ctx.Destroy(object);
    ctx.Step(1 / 60.0f);
    EXPECT_FALSE(ctx.tasks.IsHeld(a));
}
