#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

// Every key the game keeps in the preference store, in one place, with the text
// forms of the values that are not plain integers.
namespace Quillfen::Core::PreferenceKeys {

inline constexpr const char* NumCoins = "num_coins";
inline constexpr const char* NumLives = "num_lives";
inline constexpr const char* NextLifeTime = "next_life_time";
inline constexpr const char* NextLevel = "next_level";
inline constexpr const char* SoundEnabled = "sound_enabled";
inline constexpr const char* MusicEnabled = "music_enabled";
inline constexpr const char* HapticsEnabled = "haptics_enabled";
inline constexpr const char* AvatarSelected = "avatar_selected";
inline constexpr const char* DateLastPlayed = "date_last_played";
inline constexpr const char* DailyBonusDay = "daily_bonus_day";
inline constexpr const char* DateLastSpin = "date_last_spin";
inline constexpr const char* NumSpins = "num_spins";
// 1 = on, 0 = off (absent: off); see Core::Accessibility.
inline constexpr const char* ReducedMotion = "reduced_motion";
inline constexpr const char* HighContrast = "high_contrast";
// The language chosen in the settings, by catalogue name ("de", "pt_BR", "en"); absent or
// "" follows the system's locale.
inline constexpr const char* Language = "language";

inline std::string LevelStars(int level) { return "level_stars_" + std::to_string(level); }
inline std::string LevelScore(int level) { return "level_score_" + std::to_string(level); }
// k is a booster type number: 0 Lollipop, 1 Bomb, 2 Switch, 3 ColorBomb.
inline std::string NumBoosters(int boosterType) { return "num_boosters_" + std::to_string(boosterType); }

// "next_life_time": the decimal text of a signed 64-bit value whose low 62 bits
// count 100-ns ticks since 0001-01-01 00:00:00 UTC and whose top two bits are
// the marker 10 (a local time), so the text is always negative.
using Clock = std::chrono::system_clock;
std::string EncodeNextLifeTime(Clock::time_point moment);
// Nothing when the text is not such a number. A value without the local marker
// is read as UTC ticks (marker 01) or as local ticks (marker 00).
std::optional<Clock::time_point> DecodeNextLifeTime(const std::string& text);

// The two date keys: a local date at midnight as "MM/dd/yyyy HH:mm:ss",
// for example "12/18/2026 00:00:00".
struct DateTime {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool operator==(const DateTime&) const = default;
};
std::string FormatDate(const DateTime& date);
std::optional<DateTime> ParseDate(const std::string& text);
// The local date of a moment, at midnight.
DateTime LocalDate(Clock::time_point moment);
// Today's local date at midnight, by the current context's clock (Engine::Clock:
// the machine's clock unless a test or `--clock` set it).
DateTime Today();
// Whole days from a to b (b later gives a positive count); dates only.
int DaysBetween(const DateTime& a, const DateTime& b);

}  // namespace Quillfen::Core::PreferenceKeys
