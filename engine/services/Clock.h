#pragma once
#include <chrono>
#include <optional>
#include <string>

#include "engine/scene/Time.h"

namespace Quillfen::Engine {

// The local wall clock as the game reads it (lives, daily bonus, prize wheel).
// Unset it is the machine's clock. Set (`--clock`, the scenario command
// `clock`, tests) it starts at the given moment and then moves with the
// context's time, so virtual time in headless runs advances it too.
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    explicit Clock(const Time& time) : time_(time) {}

    TimePoint Now() const;
    // From now on Now() is `moment` plus the context time passed since this call.
    void Set(TimePoint moment);
    // Back to the machine's clock.
    void UseRealClock() { set_ = false; }
    bool IsSet() const { return set_; }

    // "YYYY-MM-DD HH:MM:SS" read as a local time; nothing when malformed.
    static std::optional<TimePoint> ParseLocal(const std::string& text);
    // The same form, in local time.
    static std::string FormatLocal(TimePoint moment);

private:
    const Time& time_;
    bool set_ = false;
    TimePoint moment_{};
    double setAt_ = 0.0;
};

}  // namespace Quillfen::Engine
