#include "engine/services/Clock.h"

#include <cstdio>
#include <ctime>

namespace Quillfen::Engine {

Clock::TimePoint Clock::Now() const {
    if (!set_) return std::chrono::system_clock::now();
    // To the nearest microsecond, the finest step every standard library's system clock has:
    // the page and the desktop game read the same times from the same frames.
    const std::chrono::duration<double> passed(time_.time - setAt_);
    return moment_ + std::chrono::round<std::chrono::microseconds>(passed);
}

void Clock::Set(TimePoint moment) {
    set_ = true;
    moment_ = moment;
    setAt_ = time_.time;
}

std::optional<Clock::TimePoint> Clock::ParseLocal(const std::string& text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char tail = 0;
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &year, &month, &day, &hour, &minute, &second, &tail) !=
        6)
        return std::nullopt;
    if (year < 1970 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    std::tm check = local;
    const std::time_t t = std::mktime(&check);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    // mktime rolls 31 April over to 1 May: such a date is not one.
    if (check.tm_mday != day || check.tm_mon != month - 1) return std::nullopt;
    return std::chrono::system_clock::from_time_t(t);
}

std::string Clock::FormatLocal(TimePoint moment) {
    const std::time_t t = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
    localtime_r(&t, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return buffer;
}

}  // namespace Quillfen::Engine
