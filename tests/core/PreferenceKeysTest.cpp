/*
 * Pins the text forms used for preferences: the next-life time as a signed tick count, dates as
 * month/day/year, and numbered key names. Fixed strings stand beside the round trips, because a
 * round trip alone would still pass if encoder and decoder shared the same mistake.
 */
#include <gtest/gtest.h>

#include "core/data/PreferenceKeys.h"
#include "engine/scene/Context.h"

#include <cstdlib>
#include <ctime>

using namespace Quillfen::Core::PreferenceKeys;
using namespace std::chrono;

TEST(PreferenceKeyTexts, NextLifeTimeRoundTripsAndIsNegative) {
    for (const auto moment : {Clock::time_point(seconds(0)), Clock::time_point(seconds(1798761600)), Clock::now(),
                              Clock::time_point(seconds(4102444800))}) {
        // Clock::now() may be finer than one tick, so the moment is cut to microseconds (10 ticks
        // each) and nothing is lost in the text.
        const auto truncated = time_point_cast<microseconds>(moment);  // ticks are 100 ns
        const std::string text = EncodeNextLifeTime(truncated);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text[0], '-') << "the local-time marker sets the top bit";
        const auto back = DecodeNextLifeTime(text);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(time_point_cast<microseconds>(*back), truncated);
    }
    // 2026-12-18 00:00:00 UTC is 639331488000000000 ticks; with the marker the value is
    // that minus 2^63.
    setenv("TZ", "UTC", 1);
    // Makes the C library take up the new TZ; the loop above ran in the machine's own zone.
    tzset();
    const auto fixed = Clock::time_point(seconds(1797552000));
    // Bit 63 read as a sign gives 639331488000000000 - 9223372036854775808 = -8584040548854775808.
    EXPECT_EQ(EncodeNextLifeTime(fixed), std::to_string(static_cast<int64_t>(639331488000000000ULL | (1ULL << 63))));
    EXPECT_EQ(DecodeNextLifeTime("639331488000000000").value(), fixed)
        << "an unmarked value counts local ticks; in this UTC test zone the same instant";
    // The whole text must be a number: trailing letters and a leading space fail, and twenty nines
    // overflow 64 bits.
    for (const char* bad : {"", "abc", "12x", " 12", "99999999999999999999"}) {
        EXPECT_FALSE(DecodeNextLifeTime(bad).has_value()) << bad;
    }
}

TEST(PreferenceKeyTexts, DatesUseMonthDayYear) {
    const DateTime d{2026, 12, 18};
    EXPECT_EQ(FormatDate(d), "12/18/2026 00:00:00");
    EXPECT_EQ(ParseDate("12/18/2026 00:00:00").value(), d);
    EXPECT_EQ(FormatDate(DateTime{987, 1, 2, 3, 4, 5}), "01/02/0987 03:04:05");
    EXPECT_EQ(ParseDate(FormatDate(DateTime{987, 1, 2, 3, 4, 5})).value(), (DateTime{987, 1, 2, 3, 4, 5}));
    for (const char* bad : {"18/12/2026 00:00:00", "12/18/2026", "02/30/2026 00:00:00", "02/29/2025 00:00:00",
                            "12-18-2026 00:00:00", "12/18/2026 24:00:00"}) {
        EXPECT_FALSE(ParseDate(bad).has_value()) << bad;
    }
    EXPECT_TRUE(ParseDate("02/29/2024 00:00:00").has_value());
    EXPECT_EQ(DaysBetween({2026, 12, 31}, {2027, 1, 1}), 1);
    // 2024 is a leap year, so February 29 lies between: 28 to 29 to March 1 is two days.
    EXPECT_EQ(DaysBetween({2024, 2, 28}, {2024, 3, 1}), 2);
    EXPECT_EQ(DaysBetween({2026, 12, 18}, {2026, 12, 18}), 0);
}

TEST(PreferenceKeyTexts, KeyNames) {
    EXPECT_EQ(LevelStars(12), "level_stars_12");
    EXPECT_EQ(LevelScore(1), "level_score_1");
    EXPECT_EQ(NumBoosters(3), "num_boosters_3");
}

TEST(PreferenceKeyTexts, TodayFollowsTheContextsClock) {
    Quillfen::Engine::Context ctx;
    ctx.clock.Set(*Quillfen::Engine::Clock::ParseLocal("2026-12-31 23:59:59"));
    EXPECT_EQ(Quillfen::Core::PreferenceKeys::FormatDate(Quillfen::Core::PreferenceKeys::Today()),
              "12/31/2026 00:00:00");
    // One second crosses midnight and the year's end; the time of day still prints as zero because
    // Today() carries just the date.
    ctx.Step(1.0f);
    EXPECT_EQ(Quillfen::Core::PreferenceKeys::FormatDate(Quillfen::Core::PreferenceKeys::Today()),
              "01/01/2027 00:00:00");
}
