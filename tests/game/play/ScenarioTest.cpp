// Every scenario in tests/scenarios runs through the scenario runner and its
// output must equal the .expected file beside it. QUILLFEN_UPDATE_SCENARIOS=1
// rewrites the expected files from the runs instead (check them by hand).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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
    if (expected.str() != out.str()) ADD_FAILURE() << GetParam() << ": output differs\n" << Diff(expected.str(), out.str());
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ScenarioTest, testing::ValuesIn(ScenarioNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
