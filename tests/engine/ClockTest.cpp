/*
 * Checks the strict local-time text format and the context's clock, which follows the machine
 * until it is set and then moves with the frames stepped.
 */
#include <gtest/gtest.h>

#include "engine/scene/Context.h"

using namespace Quillfen::Engine;

TEST(Clock, ParsesLocalTimesAndRejectsWhatIsNotOne) {
    const auto t = Clock::ParseLocal("2026-12-18 09:30:05");
    ASSERT_TRUE(t);
    EXPECT_EQ(Clock::FormatLocal(*t), "2026-12-18 09:30:05");
    // Fields need their full width, the day must exist in that month and year, and nothing may
    // follow the seconds.
    for (const char* bad :
         {"2026-12-18", "2026-12-18 9:30:05", "2026-13-01 00:00:00", "2026-04-31 00:00:00", "2026-02-29 00:00:00",
          "2026-12-18 24:00:00", "2026-12-18T09:30:05", "2026-12-18 09:30:05x", ""})
        EXPECT_FALSE(Clock::ParseLocal(bad)) << bad;
    EXPECT_TRUE(Clock::ParseLocal("2028-02-29 23:59:59"));
}

TEST(Clock, SetMovesOnWithTheContextsTimeAndUnsetIsTheMachinesClock) {
    Context ctx;
    const auto before = std::chrono::system_clock::now();
    EXPECT_GE(ctx.clock.Now(), before);
    EXPECT_FALSE(ctx.clock.IsSet());
    const auto start = *Clock::ParseLocal("2026-12-31 23:59:30");
    ctx.clock.Set(start);
    EXPECT_EQ(ctx.clock.Now(), start);
    // 2700 steps of 1/60 s take 23:59:30 past midnight to 00:00:15 of the next year.
    for (int i = 0; i < 60 * 45; ++i) ctx.Step(1 / 60.0f);  // 45 s of frames
    EXPECT_EQ(Clock::FormatLocal(ctx.clock.Now()), "2027-01-01 00:00:15");
    ctx.clock.UseRealClock();
    EXPECT_GE(ctx.clock.Now(), before);
}
