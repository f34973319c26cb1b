/*
 * Checks the analytics log and the haptics service without real hardware. Analytics writes one
 * JSON object per line to a file and also keeps the latest events in memory, so it goes on
 * counting when no file can be opened. Haptics records each preset it plays, which lets the tests
 * see the effect of its switch where there is no controller to rumble.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services/Analytics.h"
#include "engine/services/Haptics.h"

namespace Quillfen::Engine {
namespace {

namespace fs = std::filesystem;

// "2026-12-23T10:00:00Z"
bool IsUtcTimestamp(const std::string& text) {
    // Each 'd' stands for a digit and other characters must match as they are. This checks the
    // layout, not the ranges, so 9999-99-99T99:99:99Z would pass. The length test comes first so
    // that the loop can index both strings.
    const std::string shape = "dddd-dd-ddTdd:dd:ddZ";
    if (text.size() != shape.size()) return false;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (shape[i] == 'd' ? !digit : text[i] != shape[i]) return false;
    }
    return true;
}

// Gives each test its own temporary folder, removed afterwards, so files from one test can't add
// lines to another.
class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quillfen-analytics-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the string's own writable buffer, and
        // `dir` is taken from it afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    std::vector<nlohmann::json> ReadLines(const fs::path& file) {
        std::vector<nlohmann::json> lines;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            EXPECT_TRUE(nlohmann::json::accept(line)) << line;
            // parse() throws on bad input, so a bad line is reported above and then skipped, and
            // the rest of the file is still read.
            if (nlohmann::json::accept(line)) lines.push_back(nlohmann::json::parse(line));
        }
        return lines;
    }

    fs::path dir;
};

TEST_F(AnalyticsTest, AppendsOneParseableLinePerEvent) {
    // An unescaped newline would split this event into several lines, and the embedded object
    // could then pass for an event of its own.
    const std::string awkward = "Level \"3\"\n\\ {\"event\":\"forged\"} ☃";
    // The \"data\" folder does not exist yet, so Open() has to create it.
    const fs::path file = dir / "data" / Analytics::FileName;
    {
        Analytics analytics;
        ASSERT_TRUE(analytics.Open(file)) << analytics.LastError();
        analytics.GameStarted(awkward);
        analytics.GameFinished(true, 1200, "3");
    }
    {
        Analytics analytics;  // a later run appends rather than starting the file again
        ASSERT_TRUE(analytics.Open(file));
        analytics.GameFinished(false, 0, "4");
        EXPECT_EQ(analytics.LastError(), "");
    }

    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 3u);
    // A missing \"time\" reads as an empty string, which fails the length test instead of
    // throwing.
    for (const auto& line : lines) EXPECT_TRUE(IsUtcTimestamp(line.value("time", ""))) << line.dump();
    EXPECT_EQ(lines[0]["event"], "game_started");
    EXPECT_EQ(lines[0]["level"], awkward);
    EXPECT_EQ(lines[0].size(), 3u);
    EXPECT_EQ(lines[1]["event"], "game_finished");
    EXPECT_EQ(lines[1]["completed"], true);
    EXPECT_EQ(lines[1]["score"], 1200);
    EXPECT_EQ(lines[1]["level"], "3");
    EXPECT_EQ(lines[2]["completed"], false);
    EXPECT_EQ(lines[2]["level"], "4");
}

TEST_F(AnalyticsTest, KeepsLatestEventsWithoutAFile) {
    Analytics analytics;
    EXPECT_FALSE(analytics.Open(dir));  // a folder cannot be appended to
    EXPECT_NE(analytics.LastError(), "");
    EXPECT_FALSE(analytics.IsOpen());

    const int total = static_cast<int>(Analytics::KeptEvents) + 10;
    for (int i = 0; i < total; ++i) analytics.GameFinished(i % 2 == 0, i, std::to_string(i));
    EXPECT_EQ(analytics.EventCount(), static_cast<std::size_t>(total));
    ASSERT_EQ(analytics.Events().size(), Analytics::KeptEvents);
    // Scores run from 0 to total - 1 and total is ten over the limit, so events 0 to 9 were
    // dropped and 10 is the oldest kept.
    EXPECT_EQ(analytics.Events().front()["score"], 10);
    EXPECT_EQ(analytics.Events().back()["score"], total - 1);
    EXPECT_EQ(analytics.Events().back()["level"], std::to_string(total - 1));
}

TEST(HapticsTest, SwitchDecidesWhatIsPlayed) {
    const HapticPreset presets[] = {HapticPreset::Selection, HapticPreset::MediumImpact, HapticPreset::Success,
                                    HapticPreset::Failure};
    Haptics haptics;
    EXPECT_TRUE(haptics.IsEnabled());
    haptics.SetEnabled(false);
    for (HapticPreset preset : presets) haptics.Play(preset);
    EXPECT_TRUE(haptics.Played().empty());

    haptics.SetEnabled(true);
    for (HapticPreset preset : presets) {
        haptics.Play(preset);
        EXPECT_EQ(haptics.PlayedCount(preset), 1);
        EXPECT_EQ(haptics.Played().back(), preset);
        EXPECT_GT(Haptics::PatternOf(preset).durationMs, 0u);
    }
    EXPECT_EQ(haptics.Played().size(), 4u);
    EXPECT_EQ(haptics.RumbleCount(), 0);  // no controller subsystem: nothing to rumble

    for (std::size_t i = 0; i < Haptics::KeptLog; ++i) haptics.Play(HapticPreset::Success);
    EXPECT_EQ(haptics.Played().size(), Haptics::KeptLog);
    // The extra one comes from the loop over the presets. The log is capped at KeptLog entries, so
    // this count must be kept apart from it.
    EXPECT_EQ(haptics.PlayedCount(HapticPreset::Success), static_cast<int>(Haptics::KeptLog) + 1);
}

TEST(HapticsTest, LooksForControllersOnlyWhenTheSubsystemRuns) {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
    {
        // The inner scope destroys the Haptics object before the controller subsystem is shut
        // down.
        Haptics haptics;
        haptics.Play(HapticPreset::MediumImpact);
        EXPECT_EQ(haptics.PlayedCount(HapticPreset::MediumImpact), 1);
        // With a controller attached the rumble count depends on the device, so it is checked just
        // when there is none.
        if (SDL_NumJoysticks() == 0) {
            EXPECT_EQ(haptics.RumbleCount(), 0);
        }
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
}  // namespace Quillfen::Engine
