#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/Context.h"

using namespace Quillfen::Engine;

namespace {

struct Owner : Component {};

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
    const std::vector<WaitCase> cases{
        {60, 0.5f, 30}, {60, 1.0f, 60}, {30, 0.5f, 15}, {60, 0.0f, 1},  {60, 0.01f, 1},
        {60, 1 / 60.0f, 1}, {144, 1.0f, 144}, {50, 0.3f, 15}, {60, 2.4f, 144}, {60, 0.2f, 12},
    };
    for (const auto& c : cases) {
        Context ctx;
        ctx.Step(1.0f / static_cast<float>(c.fps));  // start mid-run, not at time zero
        const uint64_t startFrame = ctx.time.frameCount;
        uint64_t wokeAt = 0;
        ctx.tasks.Start(WaitThenMark(c.wait, &wokeAt));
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
    for (int i = 0; i < 6; ++i) ctx.Step(1 / 60.0f);
    EXPECT_EQ(log.back(), "waited");

    std::vector<std::string> nested;
    ctx.tasks.Start(Parent(&nested));
    EXPECT_EQ(nested, (std::vector<std::string>{"parent-begin", "child-begin"}));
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
