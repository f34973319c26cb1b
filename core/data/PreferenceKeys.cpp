/*
 * Converts time points and calendar dates to and from text, and does the calendar arithmetic
 * around them. An instant travels as a signed decimal number: 100-nanosecond ticks in the low 62
 * bits, with marker bits above them saying how to read the ticks. A calendar date travels as
 * fixed-width text, and day differences come from turning both dates into day counts. The
 * functions keep no state here, but some results depend on the process time zone.
 */
#include "core/data/PreferenceKeys.h"

#include <fmt/format.h>

#include <charconv>
#include <ctime>

#include "engine/scene/Context.h"

namespace Quillfen::Core::PreferenceKeys {

namespace {
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 in ticks since 0001-01-01
constexpr uint64_t kLocalMarker = uint64_t{1} << 63;
constexpr uint64_t kUtcMarker = uint64_t{1} << 62;
constexpr uint64_t kTicksMask = (uint64_t{1} << 62) - 1;

// Seconds to add to UTC to get local time at that instant, daylight saving included: at UTC+2,
// 12:00 UTC breaks down locally as 14:00, giving 7200.
int64_t LocalOffsetSeconds(std::time_t at) {
    std::tm local{};
    std::tm utc{};
    localtime_r(&at, &local);
    gmtime_r(&at, &utc);
    // timegm of the local broken-down time minus the instant itself.
    return static_cast<int64_t>(timegm(&local)) - static_cast<int64_t>(timegm(&utc));
}

int64_t TicksOf(Clock::time_point t) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
    return kUnixEpochTicks + ns / 100;
}

Clock::time_point FromTicks(int64_t ticks) {
    return Clock::time_point(
        std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds((ticks - kUnixEpochTicks) * 100)));
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int y, int m, int d) {
    // January and February count as months of the previous year, which puts the leap day last.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // With March as month 0, the fraction gives the days before the month: April gives (153 + 2) /
    // 5 = 31.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01, era 4 and doe 135080 give 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}
}  // namespace

std::string EncodeNextLifeTime(Clock::time_point moment) {
    // The instant is kept as UTC ticks; a local time written by the original
    // convention converts to exactly these ticks.
    int64_t ticks = TicksOf(moment);
    if (ticks < 0) ticks += int64_t{1} << 62;
    // Bit 63 makes the signed number negative, so the text starts with a minus sign.
    const uint64_t raw = (static_cast<uint64_t>(ticks) & kTicksMask) | kLocalMarker;
    return std::to_string(static_cast<int64_t>(raw));
}

std::optional<Clock::time_point> DecodeNextLifeTime(const std::string& text) {
    int64_t value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(first, last, value);
    // Empty text, trailing characters and numbers beyond 64 bits all give no value.
    if (ec != std::errc() || ptr != last || text.empty()) return std::nullopt;
    const uint64_t raw = static_cast<uint64_t>(value);
    const int64_t ticks = static_cast<int64_t>(raw & kTicksMask);
    if (raw & kLocalMarker) return FromTicks(ticks);
    if (raw & kUtcMarker) return FromTicks(ticks);
    // No marker: the ticks count local wall-clock time.
    const Clock::time_point asUtc = FromTicks(ticks);
    const int64_t offset = LocalOffsetSeconds(Clock::to_time_t(asUtc));
    return asUtc - std::chrono::seconds(offset);
}

// The widths are minimums, so a year above 9999 yields text that ParseDate refuses.
std::string FormatDate(const DateTime& d) {
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", d.month, d.day, d.year, d.hour, d.minute, d.second);
}

std::optional<DateTime> ParseDate(const std::string& text) {
    // Exactly MM/dd/yyyy HH:mm:ss.
    if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    auto number = [&](size_t pos, size_t len, int& out) {
        auto [ptr, ec] = std::from_chars(text.data() + pos, text.data() + pos + len, out);
        return ec == std::errc() && ptr == text.data() + pos + len;
    };
    DateTime d;
    if (!number(0, 2, d.month) || !number(3, 2, d.day) || !number(6, 4, d.year) || !number(11, 2, d.hour) ||
        !number(14, 2, d.minute) || !number(17, 2, d.second))
        return std::nullopt;
    // February allows 29 here; the leap-year test below then refuses it for years such as 1900,
    // but not 2000.
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > kDays[d.month - 1] || d.hour > 23 || d.minute > 59 ||
        d.second > 59 || d.year < 1)
        return std::nullopt;
    const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    if (d.month == 2 && d.day == 29 && !leap) return std::nullopt;
    return d;
}

DateTime LocalDate(Clock::time_point moment) {
    const std::time_t t = Clock::to_time_t(moment);
    std::tm local{};
    localtime_r(&t, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, 0, 0, 0};
}

DateTime Today() {
    const Engine::Context* ctx = Engine::Context::CurrentOrNull();
    return LocalDate(ctx ? ctx->clock.Now() : Clock::now());
}

// Positive when b is later; time of day is ignored. From 02/28/2024 to 03/01/2024 is 2.
int DaysBetween(const DateTime& a, const DateTime& b) {
    return static_cast<int>(DaysFromCivil(b.year, b.month, b.day) - DaysFromCivil(a.year, a.month, a.day));
}

}  // namespace Quillfen::Core::PreferenceKeys
