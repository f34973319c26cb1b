#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>

namespace Quillfen::Engine {

enum class HapticPreset { Selection, MediumImpact, Success, Failure };

// A rumble: strength of the low- and high-frequency motors (0..65535) and its length.
struct RumblePattern {
    std::uint16_t lowFrequency = 0;
    std::uint16_t highFrequency = 0;
    std::uint32_t durationMs = 0;
};

// Haptic feedback behind one on/off switch. A preset played while the switch is on rumbles
// the first connected game controller, when the game controller subsystem is running and one
// is connected; otherwise it does nothing. Every preset played while the switch is on is
// counted and logged, so tests and scenarios can see what the game asked for.
// The switch starts on.
class Haptics {
public:
    static constexpr std::size_t KeptLog = 64;

    Haptics() = default;
    ~Haptics();
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;

    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool IsEnabled() const { return enabled_; }

    void Play(HapticPreset preset);

    static RumblePattern PatternOf(HapticPreset preset);

    // Presets played while enabled: the latest ones oldest first, and counts since construction.
    const std::deque<HapticPreset>& Played() const { return played_; }
    int PlayedCount(HapticPreset preset) const { return counts_[static_cast<std::size_t>(preset)]; }
    // Rumbles a controller accepted.
    int RumbleCount() const { return rumbles_; }

private:
    void Rumble(const RumblePattern& pattern);
    void CloseController();

    bool enabled_ = true;
    std::int32_t controllerId_ = -1;  // SDL instance id of the controller we opened
    std::deque<HapticPreset> played_;
    std::array<int, 4> counts_{};
    int rumbles_ = 0;
};

}  // namespace Quillfen::Engine
