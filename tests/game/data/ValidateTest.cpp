// The validator belongs to the command-line program; its one source file is compiled into
// this test as well, since the test binary links only the game library.
#include "app/Validate.cpp"

#include <gtest/gtest.h>

#include <sstream>

namespace Quillfen::App {
namespace {

// The validator prints each path as it was given, so the tests build the expected lines from the
// same string they pass in.
std::string Fixture(const std::string& name) { return std::string(QUILLFEN_TEST_FIXTURES) + "/" + name; }

struct Outcome {
    int status;
    std::vector<std::string> lines;
};

// Runs the validator in this process and splits what it printed into lines without their newlines.
// The lines keep the order of the output, so the tests can compare order and count as well as
// wording.
Outcome Validate(const std::vector<std::string>& files, bool strict = false) {
    std::ostringstream out;
    const int status = RunValidate(files, out, strict);
    Outcome run{status, {}};
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) run.lines.push_back(line);
    return run;
}

TEST(Validate, SoundFilesPrintOkAndExitZero) {
    const std::string level = Fixture("validate/sound.json");
    const std::string config = std::string(QUILLFEN_TEST_ASSETS) + "/game_configuration.json";
    // Strictness turns warnings into failures, so files without warnings must give the same output
    // and status either way.
    for (const bool strict : {false, true}) {
        const Outcome run = Validate({level, config}, strict);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.lines, (std::vector<std::string>{level + ": ok", config + ": ok"}));
    }
}

// One row of the table below. The label becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores; the lines leave out the file prefix, which the test
// puts back.
struct BadFile {
    const char* label;
    const char* name;
    std::vector<std::string> lines;  // each line after "FILE: "
};

class ValidateBadFile : public ::testing::TestWithParam<BadFile> {};

// The whole output is compared, so a problem that is missing, extra or out of order fails the
// test. Only the plain run is made here: these are errors, which fail the file without --strict.
TEST_P(ValidateBadFile, PrintsOneLinePerProblemAndExitsOne) {
    const std::string name = GetParam().name;
    // An absolute name such as /dev/zero is used as it is; any other name is looked up among the
    // fixtures.
    const std::string file = name.starts_with('/') ? name : Fixture(name);
    const Outcome run = Validate({file});
    EXPECT_EQ(run.status, 1);
    std::vector<std::string> expected;
    for (const auto& line : GetParam().lines) expected.push_back(file + ": " + line);
    EXPECT_EQ(run.lines, expected);
}

// Problems are gathered, not cut off at the first one, except where the JSON itself does not
// parse: then there is one line with the place of the syntax error. Neighbouring rules can each
// report the same value. In the inconsistent level the scores are 300, 200 and 0, so score2 is
// below score1, score3 is below score2, and score3 also breaks its own rule of being above 0. A
// path that cannot be read as a file is reported in the same form, with one line and status 1;
// /dev/zero has no end, so reading it whole would never finish.
INSTANTIATE_TEST_SUITE_P(
    Validate, ValidateBadFile,
    ::testing::Values(
        BadFile{"WrongId", "validate/7.json", {"/id: is 8, but the file is level 7"}},
        BadFile{
            "Inconsistent",
            "validate/inconsistent.json",
            {"/tiles: holds 3 cells, but width x height is 2 x 2 = 4", "/limit: is 0; a level needs at least one move",
             "/goals/0: a goal cannot be null", "/availableColors: needs at least one colour",
             "/availableBoosters: must name all four boosters; missing Switch, ColorBomb",
             "/score2: is 200, below score1 (300)", "/score3: is 0, below score2 (200)",
             "/score3: is 0; the three-star score must be above 0"}},
        BadFile{"Unreadable",
                "validate/unreadable.json",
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
        BadFile{"Broken",
                "validate/broken.json",
                {"parse error at line 4, column 10: syntax error while parsing object - unexpected string literal; "
                 "expected '}'"}},
        BadFile{"BadConfiguration",
                "validate/bad_config.json",
                {"/maxLives: expected an integer, found the string \"five\"",
                 "/ingameBoosterCost/Hammer: unknown BoosterType \"Hammer\" (valid names: Lollipop, Bomb, Switch, "
                 "ColorBomb)",
                 "/dailyBonus/0/type: unknown DailyBonusType \"Coins7\" (valid names: Coins1, Coins2, Coins3, "
                 "Coins4, Coins5, Coins6, Lives, Lollipop, Bomb, Switch, ColorBomb)"}},
        BadFile{"Unplayable",
                "validate/unplayable.json",
                {"/width: is 21; the screen shows at most 20 columns", "/limit: is 0; a level needs at least one move",
                 "/goals/0/amount: is -2; it cannot be negative",
                 "/goals/0/candyType: Red is not in availableColors, so no Red link ever drops",
                 "/availableColors/2: Blue is listed twice (first at /availableColors/0)",
                 "/collectableChance: is 101; a chance is a percentage from 0 to 100"}},
        BadFile{"UnusableConfiguration",
                "validate/unusable_config.json",
                {"/maxLives: is 0; a player needs at least one life",
                 "/timeToNextLife: is -5; a life takes at least one second to come back",
                 "/defaultZoomLevel: is 0; the board is drawn only with a zoom above 0",
                 "/resolutionOverrides/0: is for a 0 x 0 screen; width and height must be above 0",
                 "/resolutionOverrides/1/zoomLevel: is -1; the board is drawn only with a zoom above 0"}},
        BadFile{"Missing", "validate/no_such_file.json", {"no such file"}},
        BadFile{"Folder", "validate", {"is a folder, not a file"}},
        BadFile{"Device", "/dev/zero", {"is not a regular file (a device, a pipe or a socket), so it is not read"}}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

// A designer's slips: the game reads these files, so they are warnings, which fail the file
// only with --strict.
TEST(Validate, WarnsOfRepeatedAndUnknownKeysAndMissingGoals) {
    struct Case {
        const char* name;
        std::vector<std::string> warnings;  // each after "FILE: "
    };
    // A suggestion appears only for a key that resembles a known one: "limitTyp" and "maxlives"
    // get one, "remark" does not. The warnings about keys inside a tile or a bonus come before
    // those about the unknown keys at the top level.
    const Case cases[] = {
        {"validate/typos.json",
         {"/limit: warning: the key is repeated; only the last one counts",
          "/tiles/0/rotat: warning: unknown key \"rotat\" is ignored (did you mean \"rotate\"?)",
          "/limitTyp: warning: unknown key \"limitTyp\" is ignored (did you mean \"limitType\"?)",
          "/remark: warning: unknown key \"remark\" is ignored",
          "/goals: warning: the level has no goals, so it is won at the first rest"}},
        {"validate/config_typos.json",
         {"/dailyBonus/0/amout: warning: unknown key \"amout\" is ignored (did you mean \"amount\"?)",
          "/maxlives: warning: unknown key \"maxlives\" is ignored (did you mean \"maxLives\"?)"}},
    };
    // Each file is run twice. The lines must be identical, and only the status may move from 0 to
    // 1, so --strict changes the verdict here and not the report.
    for (const Case& c : cases) {
        const std::string file = Fixture(c.name);
        std::vector<std::string> expected;
        for (const auto& line : c.warnings) expected.push_back(file + ": " + line);
        const Outcome plain = Validate({file});
        EXPECT_EQ(plain.status, 0);
        EXPECT_EQ(plain.lines, expected);
        const Outcome strict = Validate({file}, true);
        EXPECT_EQ(strict.status, 1);
        EXPECT_EQ(strict.lines, expected);
    }
}

// The format reads a cell without "$type" as a plain cell: its layer, no piece. Only a strict
// check asks whether the designer meant that.
TEST(Validate, ACellWithoutTypeIsAPlainCell) {
    const std::string file = Fixture("validate/plain_cell.json");
    EXPECT_EQ(Validate({file}).lines, std::vector<std::string>{file + ": ok"});
    EXPECT_EQ(Validate({file}).status, 0);
    // Unlike the slips above, this warning exists only in a strict run: the plain run prints ok
    // for the same file, so here --strict changes the output as well as the status.
    const Outcome strict = Validate({file}, true);
    EXPECT_EQ(strict.status, 1);
    EXPECT_EQ(strict.lines, std::vector<std::string>{file + ": /tiles/1: warning: no \"$type\": read as a plain "
                                                            "Quillfen.Game.Common.LevelTile, which holds no piece"});
}

// What the board's rules say cannot be won fails the file; what is only doubtful warns.
// A level that keeps links under its unbreakable blocks where no refill comes can be won.
TEST(Validate, ReportsWhatCannotBeWonWithItsPath) {
    const std::string level = Fixture("validate/stone_shadow.json");
    const Outcome shipped = Validate({level});
    EXPECT_EQ(shipped.status, 0);
    // Without this check an empty output would pass the loop below, which then would have looked
    // at nothing.
    ASSERT_FALSE(shipped.lines.empty());
    for (const auto& line : shipped.lines)
        EXPECT_TRUE(line.starts_with(level + ": /tiles/") && line.find(": warning: ") != std::string::npos &&
                    line.find("lie under the unbreakable block at") != std::string::npos)
            << line;
    // The same warnings that let the plain run pass are enough to fail the level here.
    EXPECT_EQ(Validate({level}, true).status, 1);

    // The board has 2 Ice layers and the goals ask for 4 and for 1. Since 4 is more than 2 and no
    // layers are added in play, the first goal is an error and sets the status to 1 even without
    // --strict. The second is within reach, but it overlaps the first, so it only warns.
    const std::string file = Fixture("validate/unwinnable.json");
    const Outcome run = Validate({file});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(
        run.lines,
        (std::vector<std::string>{
            file + ": /goals/0/amount: is 4, but play can wear away at most 2 Ice layers (the board has 2; "
                   "layers never appear in play)",
            file + ": /goals/1: warning: asks for the same as /goals/0 (Collect 4 Ice and Collect 1 Ice); the larger "
                   "one decides"}));
}

TEST(Validate, RepeatedKeysAreFoundAtEveryDepth) {
    // A key is repeated only within its own object, so the x of /b/0 and the x of /b/1 do not
    // clash. Paths come in the order in which the repeats are met: z inside y, then the second x
    // after y, then "a/b", and last the a at the end. The slash within the key "a/b" is written
    // ~1, as JSON Pointer requires, or it would read as one more level of depth.
    const auto found = Core::JsonReader::DuplicateKeys(R"(// a comment
        {"a": 1, "b": [{"x": 1}, {"x": 2, "y": {"z": 1, "z": 2}, "x": 3}], "a/b": 1, "a/b": 2, "a": 3})");
    std::vector<std::string> paths;
    for (const auto& problem : found) paths.push_back(problem.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"/b/1/y/z", "/b/1/x", "/a~1b", "/a"}));
    // The second "a" is met before the text breaks off, yet nothing is reported: repeats count
    // only for a text that parses as a whole.
    EXPECT_TRUE(Core::JsonReader::DuplicateKeys(R"({"a": 1, "a": )").empty()) << "a text that does not parse";
}

TEST(Validate, OneUnsoundFileFailsTheRun) {
    // The sound file comes first and still gets its ok line; the status is 1 because of the
    // second. Lines follow the order of the arguments.
    const Outcome run = Validate({Fixture("validate/sound.json"), Fixture("validate/7.json")});
    EXPECT_EQ(run.status, 1);
    // An ASSERT and not an EXPECT, since the lines below index into the vector.
    ASSERT_EQ(run.lines.size(), 2u);
    EXPECT_TRUE(run.lines[0].ends_with(": ok"));
    EXPECT_TRUE(run.lines[1].ends_with(": /id: is 8, but the file is level 7"));
}

}  // namespace
}  // namespace Quillfen::App
