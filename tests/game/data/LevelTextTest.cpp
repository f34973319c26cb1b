// A level written as JSON or as a level text reads back as the same level, and the shipped
// levels come back byte for byte: what the designer's tools write diffs cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/data/JsonReader.h"
#include "core/data/JsonWriter.h"
#include "game/common/data/Level.h"
#include "game/common/data/LevelRecords.h"
#include "game/tools/LevelText.h"

namespace Quillfen::Game::Tools {
namespace {

namespace fs = std::filesystem;
using Common::Level;

// Binary mode keeps the line endings as they are on disk; in text mode some platforms would
// translate them and the byte comparisons would lose their meaning. A file that cannot be opened
// gives an empty string, not an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LevelText, EveryShippedLevelComesBackByteForByte) {
    int levels = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(QUILLFEN_TEST_ASSETS) / "Levels")) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().filename().string());
        const std::string file = ReadFile(entry.path());
        auto read = Core::JsonReader::ReadText<Level>(file, entry.path().string());
        ASSERT_TRUE(read.Ok());
        // Both round trips are held against the bytes of the file, not against each other: JSON to
        // level to JSON here, then level to text to level to JSON below. A loss that both writers
        // shared would still show.
        EXPECT_EQ(Core::JsonWriter::Text(read.value), file);

        const std::string text = LevelText::Write(read.value);
        std::string error;
        auto back = LevelText::Read(text, error);
        ASSERT_TRUE(back) << error << "\n" << text;
        EXPECT_EQ(Core::JsonWriter::Text(*back), file) << text;
        ++levels;
    }
    // A folder with no levels in it would pass the loop without checking anything; this count
    // catches that.
    EXPECT_GE(levels, 45);
}

TEST(LevelText, AWrittenLevelTextReadsAsTheBoardAndSettingsItShows) {
    const std::string text = R"(# a designer's level
note Ice under a padlock   # the note keeps its words
id 7
limitType Time
limit 90
availableColors Red Blue Green
score1 100
score2 200
score3 300
availableBoosters Lollipop=true Bomb=false Switch=true ColorBomb=true
goal CollectCandyGoal candyType=Red amount=12
goal DestroyAllChocolateGoal

board
?? B- Gv
PL ## **

IC .. HO
S2 .. ..
)";
    std::string error;
    auto level = LevelText::Read(text, error);
    ASSERT_TRUE(level) << error;
    EXPECT_EQ(level->note, "Ice under a padlock");
    EXPECT_EQ(level->width, 3);
    EXPECT_EQ(level->height, 2);
    EXPECT_EQ(level->limitType, Common::LimitType::Time);
    EXPECT_EQ(level->availableBoosters.at(Common::BoosterType::Bomb), false);
    ASSERT_EQ(level->goals.size(), 2u);
    EXPECT_EQ(level->goals[0]->ToString(), Common::CollectCandyGoal(Common::CandyColor::Red, 12).ToString());
    EXPECT_TRUE(level->CheckConsistency(7).empty());

    using namespace Common;
    const auto* random = dynamic_cast<const CandyTile*>(level->tiles[0].get());
    ASSERT_TRUE(random);
    EXPECT_EQ(random->type, CandyType::RandomCandy);
    EXPECT_EQ(random->elementType, ElementType::Ice);
    const auto* lying = dynamic_cast<const CandyTile*>(level->tiles[1].get());
    ASSERT_TRUE(lying);
    EXPECT_TRUE(lying->rotate);
    // The reference form of dynamic_cast throws std::bad_cast for a wrong kind of tile, which
    // fails the test, so no null check is needed as with the pointers above.
    EXPECT_EQ(dynamic_cast<const SpecialCandyTile&>(*level->tiles[2]).type, SpecialCandyType::RocketVertical);
    EXPECT_EQ(dynamic_cast<const SpecialCandyTile&>(*level->tiles[2]).elementType, ElementType::Honey);
    EXPECT_EQ(dynamic_cast<const SpecialBlockTile&>(*level->tiles[3]).elementType, ElementType::Syrup2);
    EXPECT_TRUE(dynamic_cast<const HoleTile*>(level->tiles[4].get()));
    EXPECT_EQ(dynamic_cast<const SpecialCandyTile&>(*level->tiles[5]).type, SpecialCandyType::ColorBomb);

    // Its own text reads back the same.
    auto again = LevelText::Read(LevelText::Write(*level), error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(Core::JsonWriter::Text(*again), Core::JsonWriter::Text(*level));
}

TEST(LevelText, AFaultNamesItsLine) {
    const std::string head = "id 1\nlimit 20\n";
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"limitTyp Moves\nboard\n??\n", "line 1: unknown setting \"limitTyp\""},
        {head + "limit 30\nboard\n??\n", "line 3: \"limit\" is given twice"},
        {head + "limit many\nboard\n??\n", "line 3: expected a whole number (32-bit), found \"many\""},
        {head + "limitType Turns\nboard\n??\n", "line 3: \"Turns\" is not a LimitType (Moves, Time)"},
        {head + "goal WinGoal\nboard\n??\n", "line 3: unknown goal \"WinGoal\""},
        {head + "goal ReachScoreGoal points=5\nboard\n??\n", "line 3: ReachScoreGoal has no field \"points\""},
        {head + "board\n?? ??\n??\n", "line 5: expected 2 cells, found 1"},
        {head + "board\n?? B+\n", "line 4: a level cannot place a double link (\"B+\")"},
        {head + "board\nRv\n", "line 4: a level places only a green striped link clearing its column (Gv)"},
        {head + "board\n??\n\nXX\n", "line 6: unknown layer \"XX\""},
        {head + "board\n##\n\nIC\n", "line 4: a hole cannot have a layer"},
        {head + "board\n?? ??\n\n..\n", "line 6: expected 2 layers, found 1"},
        {head, "line 2: no board"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(LevelText::Read(c.text, error));
        // Only the start of the message is compared, so it may go on with more detail. An error
        // shorter than expected is compared whole and fails.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error;
    }
}

}  // namespace
}  // namespace Quillfen::Game::Tools
