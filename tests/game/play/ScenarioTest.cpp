// Every scenario in tests/scenarios runs through the scenario runner and its
// output must equal the .expected file beside it. QUILLFEN_UPDATE_SCENARIOS=1
// rewrites the expected files from the runs instead (check them by hand).
// The runner also stops at a sound asked for that is not registered; together
// the scenarios ask for every registered sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/sound/SoundManager.h"
#include "engine/scene/Context.h"
#include "game/templates/CoreTemplates.h"
#include "game/tools/ScenarioRunner.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> ScenarioNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(QUILLFEN_TEST_SCENARIOS))
        if (entry.path().extension() == ".txt") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The first differing line with a little context on both sides.
std::string Diff(const std::string& expected, const std::string& actual) {
    const auto e = SplitLines(expected), a = SplitLines(actual);
    size_t first = 0;
    while (first < e.size() && first < a.size() && e[first] == a[first]) ++first;
    std::ostringstream out;
    out << "first difference at line " << first + 1 << " (- expected, + actual)\n";
    const size_t from = first >= 3 ? first - 3 : 0;
    for (size_t i = from; i < first; ++i) out << "    " << e[i] << "\n";
    for (size_t i = first; i < std::min(e.size(), first + 4); ++i) out << "  - " << e[i] << "\n";
    for (size_t i = first; i < std::min(a.size(), first + 4); ++i) out << "  + " << a[i] << "\n";
    return out.str();
}

class ScenarioTest : public testing::TestWithParam<std::string> {};

TEST_P(ScenarioTest, OutputMatchesExpected) {
    const fs::path dir = QUILLFEN_TEST_SCENARIOS;
    const fs::path script = dir / (GetParam() + ".txt");
    const fs::path expectedFile = dir / (GetParam() + ".expected");

    std::ostringstream out, err;
    int status = 0;
    {
        Quillfen::Game::Tools::ScenarioRunner runner(QUILLFEN_TEST_LEVEL_ASSETS, out, err);
        status = runner.RunFile(script);
    }
    ASSERT_EQ(status, 0) << "the scenario stopped:\n" << err.str();
    EXPECT_EQ(err.str(), "");

    const char* update = std::getenv("QUILLFEN_UPDATE_SCENARIOS");
    if (update && std::string(update) == "1") {
        std::ofstream(expectedFile, std::ios::binary) << out.str();
        GTEST_SKIP() << "rewrote " << expectedFile.filename().string();
    }
    std::ifstream in(expectedFile, std::ios::binary);
    ASSERT_TRUE(in) << "no " << expectedFile.filename().string()
                    << " (run with QUILLFEN_UPDATE_SCENARIOS=1 to write it, then check it)";
    std::stringstream expected;
    expected << in.rdbuf();
    if (expected.str() != out.str())
        ADD_FAILURE() << GetParam() << ": output differs\n" << Diff(expected.str(), out.str());
}

// The scenarios walk the game's own paths to its sounds: the wins, the losses,
// the shops, the menus and the board's events. Each request on the way was for a
// registered name (the runner stops otherwise); here every registered name has
// been asked for, so the walk reaches each sound the game means to play.
TEST(ScenarioSounds, TheScenariosAskForEveryRegisteredSound) {
    std::set<std::string> asked;
    for (const std::string& name : ScenarioNames()) {
        std::ostringstream out, err;
        Quillfen::Game::Tools::ScenarioRunner runner(QUILLFEN_TEST_LEVEL_ASSETS, out, err);
        ASSERT_EQ(runner.RunFile(fs::path(QUILLFEN_TEST_SCENARIOS) / (name + ".txt")), 0) << name << "\n" << err.str();
        if (auto* sounds = runner.context().GetInstance<Quillfen::Core::SoundManager>())
            asked.insert(sounds->NamesAskedFor().begin(), sounds->NamesAskedFor().end());
    }
    std::set<std::string> registered;
    for (const auto* list : {&Quillfen::Game::Templates::InterfaceSounds(), &Quillfen::Game::Templates::BoardSounds()})
        registered.insert(list->begin(), list->end());
    EXPECT_EQ(asked, registered);
}

TEST(ScenarioSounds, ASoundAskedForThatIsNotRegisteredStopsTheRun) {
    std::ostringstream out, err;
    Quillfen::Game::Tools::ScenarioRunner runner(QUILLFEN_TEST_LEVEL_ASSETS, out, err);
    ASSERT_EQ(runner.Run({"seed 1", "level 1", "wait 0.1"}), 0) << err.str();
    auto* sounds = runner.context().GetInstance<Quillfen::Core::SoundManager>();
    ASSERT_NE(sounds, nullptr);
    sounds->PlaySound("Fanfare", false);
    EXPECT_EQ(runner.Run({"wait 0.1"}), 1);
    EXPECT_NE(err.str().find("line 1: the sound \"Fanfare\" was asked for but is not registered"), std::string::npos)
        << err.str();
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ScenarioTest, testing::ValuesIn(ScenarioNames()),
                         [](const testing::TestParamInfo<std::string>& testCase) {
                             std::string name = testCase.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
