// The scenario runner takes only lines that mean exactly what its command table says; every
// refusal names one line and what is wrong with it, before anything is played.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game/tools/ScenarioRunner.h"

namespace {

using Quillfen::Game::Tools::ScenarioRunner;

// Feeds small scripts to a ScenarioRunner in memory and compares the exit status and both output
// streams with the text expected. RunScenario builds a new runner for each script, so nothing
// carries over between cases. The table of malformed scripts drives one parameterised test, which
// wants status 1, one exact message on the error stream and nothing on the output stream. Two
// further tests load a level file with several problems and play a well-formed script through to
// its dump.
struct Outcome {
    int status;
    std::string out, err;
};

// The streams are declared before the runner that writes to them, so they are destroyed after it.
// The text is copied out while the runner still exists.
Outcome RunScenario(const std::vector<std::string>& lines) {
    std::ostringstream out, err;
    ScenarioRunner runner(QUILLFEN_TEST_ASSETS, out, err);
    const int status = runner.Run(lines);
    return {status, out.str(), err.str()};
}

// The name becomes part of the test's name, so it must be unique in the table and made of
// characters that GoogleTest accepts there.
struct BadScript {
    const char* name;
    std::vector<std::string> lines;
    std::string error;  // the whole of stderr
};

class ScenarioParser : public testing::TestWithParam<BadScript> {};

TEST_P(ScenarioParser, RefusesWithOneLineNumberAndPlaysNothing) {
    const Outcome run = RunScenario(GetParam().lines);
    EXPECT_EQ(run.status, 1);
    // The whole stream is compared, so a second message would fail the case just as a wrong one
    // does.
    EXPECT_EQ(run.err, GetParam().error + "\n");
    EXPECT_EQ(run.out, "") << "a malformed script runs no command";
}

const std::string kBoard[] = {"level 1", "board"};

INSTANTIATE_TEST_SUITE_P(
    Scenario, ScenarioParser,
    testing::Values(
        BadScript{"WaitHuge", {"wait 1e12"}, "line 1: wait SECONDS: \"1e12\" is not a time from 0 to 3600 seconds"},
        BadScript{"WaitNan", {"wait nan"}, "line 1: wait SECONDS: \"nan\" is not a time from 0 to 3600 seconds"},
        BadScript{"WaitInf", {"wait inf"}, "line 1: wait SECONDS: \"inf\" is not a time from 0 to 3600 seconds"},
        BadScript{
            "WaitTrailing", {"wait 0.5abc"}, "line 1: wait SECONDS: \"0.5abc\" is not a time from 0 to 3600 seconds"},
        BadScript{"WaitNegative", {"wait -0.1"}, "line 1: wait SECONDS: \"-0.1\" is not a time from 0 to 3600 seconds"},
        BadScript{
            "WaitOverAnHour", {"wait 3600.5"}, "line 1: wait SECONDS: \"3600.5\" is not a time from 0 to 3600 seconds"},
        BadScript{"WaitNothing", {"wait"}, "line 1: \"wait\" takes 1 argument, found 0 (wait SECONDS)"},
        BadScript{
            "SeedNegative", {"seed -1"}, "line 1: seed N: \"-1\" is not a seed (a whole number from 0 to 4294967295)"},
        BadScript{"SeedTooBig",
                  {"seed 4294967296"},
                  "line 1: seed N: \"4294967296\" is not a seed (a whole number from 0 to 4294967295)"},
        BadScript{"ExtraArgument", {"level 1", "tap 1 1 1"}, "line 2: \"tap\" takes 2 arguments, found 3 (tap X Y)"},
        BadScript{"MissingArgument",
                  {"level 1", "place 1 1"},
                  "line 2: \"place\" takes 3 arguments, found 2 (place X Y TOKEN)"},
        BadScript{"ArgumentOnBareCommand",
                  {"level 1", "settle now"},
                  "line 2: \"settle\" takes 0 arguments, found 1 (settle)"},
        BadScript{"CellNotANumber", {"level 1", "tap 1 x"}, "line 2: tap X Y: \"x\" is not a whole number"},
        BadScript{"BadPieceInBoard",
                  {kBoard[0], kBoard[1], "B- B- B| R|", "G| Gx Y- R|", "tap 0 0"},
                  "line 4: unknown piece \"Gx\""},
        BadScript{"BadLayerInBoard",
                  {kBoard[0], kBoard[1], "B- B-  # a comment", "", "IC XX", "dump"},
                  "line 5: unknown layer \"XX\""},
        BadScript{"RowOfOtherWidth", {kBoard[0], kBoard[1], "B- B- B|", "G| G|"}, "line 4: expected 3 cells, found 2"},
        BadScript{"BoardWithoutRows", {kBoard[0], kBoard[1], "settle"}, "line 2: no board rows follow \"board\""},
        BadScript{"BoardRowWithoutBoard",
                  {"level 1", "B| R|"},
                  "line 2: unknown command \"B|\" (board rows follow a \"board\" line)"},
        BadScript{"UnknownCommand", {"# a comment", "", "jump 1 1"}, "line 3: unknown command \"jump\""},
        BadScript{"NoLevelYet", {"seed 3", "tap 0 0"}, "line 2: no level yet: start with \"level LEVEL\""},
        BadScript{"NoLevelYetForTheBoard", {"board", "B| B|"}, "line 1: no level yet: start with \"level LEVEL\""},
        BadScript{"LevelZero", {"level 0"}, "line 1: there is no level 0: levels start at 1"},
        BadScript{"ClickWithoutName", {"click"}, "line 1: \"click\" takes 1 argument, found 0 (click NAME)"},
        BadScript{"PrefWithoutKey",
                  {"pref  # nothing"},
                  "line 1: \"pref\" takes 1 to 2 arguments, found 0 (pref KEY [VALUE])"},
        BadScript{
            "ScreenOfOneSide", {"screen 640"}, "line 1: \"screen\" takes 2 arguments, found 1 (screen WIDTH HEIGHT)"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A level with several problems: every one of its lines carries the one line number.
TEST(ScenarioParserLevel, EachProblemOfALevelCarriesItsLine) {
    const std::string file = std::string(QUILLFEN_TEST_FIXTURES) + "/validate/unplayable.json";
    // The level stands on the second line so that the expected number differs from that of the
    // script's first line.
    const Outcome run = RunScenario({"seed 1", "level " + file});
    EXPECT_EQ(run.status, 1);
    std::istringstream lines(run.err);
    int count = 0;
    // With a start position of 0, rfind can match only at the beginning, so it returns 0 for a
    // line with this prefix and npos for any other.
    for (std::string line; std::getline(lines, line); ++count)
        EXPECT_EQ(line.rfind("line 2: " + file + ": /", 0), 0u) << line;
    // Without the count, an empty error stream would pass, since the loop would have no line to
    // check.
    EXPECT_EQ(count, 6);
}

// The README's example: comments after board rows, an empty line before the layer rows,
// holes next to comments, and the commands that follow the board.
TEST(ScenarioParserLevel, BoardRowsEndAtTheNextCommand) {
    // Column 3 of row 0 holds "R|" until the place command turns it into "Bh", which proves that
    // the command after the rows was run and not read as a row.
    const Outcome run = RunScenario({"seed 7", "level 3", "board", "B- B- B| R|   # the top row", "G| ## Y- R|", "",
                                     ".. IC .. ..  # layers", ".. .. .. ..", "place 3 0 Bh", "dump"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Only the text before the first brace is compared, which leaves the rest of the dump free to
    // change. The comments of the script do not come back in it.
    EXPECT_EQ(run.out.substr(0, run.out.find('{')), "B- B- B| Bh\nG| ## Y- R|\n\n.. IC .. ..\n.. .. .. ..\n");
}

}  // namespace
