// The validator belongs to the command-line program; its one source file is compiled into
// this test as well, since the test binary links only the game library.
#include "app/Validate.cpp"

#include <gtest/gtest.h>

#include <sstream>

namespace Quillfen::App {
namespace {

// The directory comes from a macro set by the build, so the tests do not depend on the working
// directory.
std::string Fixture(const std::string& name) { return std::string(QUILLFEN_TEST_FIXTURES) + "/" + name; }

// What one run of the validator leaves behind: its exit status and its output, one entry per line
// without the line break.
struct Outcome {
    int status;
    std::vector<std::string> lines;
};

// Calls RunValidate in-process with a string stream in place of the console. A line break at the
// very end adds no empty entry, since getline then finds nothing more to read.
Outcome Validate(const std::vector<std::string>& files) {
    std::ostringstream out;
    const int status = RunValidate(files, out);
    Outcome run{status, {}};
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) run.lines.push_back(line);
    return run;
}

TEST(Validate, SoundFilesPrintOkAndExitZero) {
    const std::string level = Fixture("assets/Levels/1.json");
    const std::string config = std::string(QUILLFEN_TEST_ASSETS) + "/game_configuration.json";
    const Outcome run = Validate({level, config});
    EXPECT_EQ(run.status, 0);
    // The whole list is compared, so there must be just one line per file, in the order the files
    // were given.
    EXPECT_EQ(run.lines, (std::vector<std::string>{level + ": ok", config + ": ok"}));
}

// One row of the table below. The label becomes part of the test's name, so it must be unique and
// hold only letters, digits or underscores; the name is a path below the fixture directory.
struct BadFile {
    const char* label;
    const char* name;
    std::vector<std::string> lines;  // each line after "FILE: "
};

// Empty, as it only ties the BadFile parameter to the TEST_P below.
class ValidateBadFile : public ::testing::TestWithParam<BadFile> {};

// The file prefix is added here to keep the table short. Comparing whole lists makes a missing,
// extra or reordered problem fail the test, so a new check in the validator may need new rows
// here.
TEST_P(ValidateBadFile, PrintsOneLinePerProblemAndExitsOne) {
    const std::string file = Fixture(GetParam().name);
    const Outcome run = Validate({file});
    EXPECT_EQ(run.status, 1);
    std::vector<std::string> expected;
    for (const auto& line : GetParam().lines) expected.push_back(file + ": " + line);
    EXPECT_EQ(run.lines, expected);
}

// Problems add up instead of stopping at the first. In Inconsistent a score3 of 0 breaks two rules
// and gives two lines: it is below score2 (200) and it is not above 0. Unreadable likewise goes on
// past each field it cannot convert. Broken has a single line because text that does not parse has
// no fields to check. Paths count from zero, so /tiles/1 is the second tile. A file that cannot be
// opened counts as a problem too, with status 1.
INSTANTIATE_TEST_SUITE_P(
    Validate, ValidateBadFile,
    ::testing::Values(
        BadFile{"WrongId", "validate/7.json", {"/id: is 8, but the file is level 7"}},
        BadFile{"Inconsistent", "validate/inconsistent.json",
                {"/tiles: holds 3 cells, but width x height is 2 x 2 = 4", "/goals/0: a goal cannot be null",
                 "/availableColors: needs at least one colour",
                 "/availableBoosters: must name all four boosters; missing Switch, ColorBomb",
                 "/score2: is 200, below score1 (300)", "/score3: is 0, below score2 (200)",
                 "/score3: is 0; the three-star score must be above 0"}},
        BadFile{"Unreadable", "validate/unreadable.json",
                {"/tiles/1/elementType: unknown ElementType \"ice\" (valid names: None, Honey, Ice, Syrup1, "
                 "Syrup2); names are case-sensitive: Ice",
                 "/limit: expected an integer, found the string \"20\"",
                 "/goals/0: no \"$type\": Quillfen.Game.Common.Goal is abstract, name one of its kinds "
                 "(Quillfen.Game.Common.ReachScoreGoal, Quillfen.Game.Common.CollectCandyGoal, "
                 "Quillfen.Game.Common.CollectElementGoal, Quillfen.Game.Common.CollectSpecialBlockGoal, "
                 "Quillfen.Game.Common.CollectCollectableGoal, Quillfen.Game.Common.DestroyAllChocolateGoal)",
                 "/goals/1/$type: Quillfen.Game.Common.HoleTile is not a kind of Quillfen.Game.Common.Goal "
                 "(expected one of Quillfen.Game.Common.ReachScoreGoal, Quillfen.Game.Common.CollectCandyGoal, "
                 "Quillfen.Game.Common.CollectElementGoal, Quillfen.Game.Common.CollectSpecialBlockGoal, "
                 "Quillfen.Game.Common.CollectCollectableGoal, Quillfen.Game.Common.DestroyAllChocolateGoal)"}},
        BadFile{"Broken", "validate/broken.json",
                {"parse error at line 4, column 10: syntax error while parsing object - unexpected string literal; "
                 "expected '}'"}},
        BadFile{"BadConfiguration", "validate/bad_config.json",
                {"/maxLives: expected an integer, found the string \"five\"",
                 "/ingameBoosterCost/Hammer: unknown BoosterType \"Hammer\" (valid names: Lollipop, Bomb, Switch, "
                 "ColorBomb)",
                 "/dailyBonus/0/type: unknown DailyBonusType \"Coins7\" (valid names: Coins1, Coins2, Coins3, "
                 "Coins4, Coins5, Coins6, Lives, Lollipop, Bomb, Switch, ColorBomb)"}},
        BadFile{"Missing", "validate/no_such_file.json", {"cannot be read"}}),
    [](const auto& info) { return std::string(info.param.label); });

// The sound file comes first, so its ok must neither hide the later failure in the status nor be
// lost because of it. The size check is fatal because both lines are then indexed.
TEST(Validate, OneUnsoundFileFailsTheRun) {
    const Outcome run = Validate({Fixture("assets/Levels/1.json"), Fixture("validate/7.json")});
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.lines.size(), 2u);
    EXPECT_TRUE(run.lines[0].ends_with(": ok"));
    EXPECT_TRUE(run.lines[1].ends_with(": /id: is 8, but the file is level 7"));
}

}  // namespace
}  // namespace Quillfen::App
