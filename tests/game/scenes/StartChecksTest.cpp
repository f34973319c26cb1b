// The start-up checks belong to the command-line program; their source file is compiled into
// this test, as the validator's is.
#include "app/StartChecks.cpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace Quillfen::App {
namespace {

namespace fs = std::filesystem;

// The three cases share one temporary folder and run in table order, each with fresh output and a
// fresh StartFiles. In all of them the check returns 0: a lack of sounds mutes the game but does
// not stop it.
TEST(StartChecks, MissingSoundsMuteTheGameWithOneLine) {
    std::string pattern = (fs::temp_directory_path() / "quillfen-start-XXXXXX").string();
    // mkdtemp replaces the X's inside pattern itself, so root can be taken from pattern only after
    // this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    fs::create_directories(root / "sprites");
    std::ofstream(root / "sprites" / "Link.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\"/>";

    struct Case {
        const char* name;
        bool sounds, wantSound, muted;
        std::string err;
    };
    // The case with sounds has to stay last: the folder it makes remains on disk for whatever
    // follows.
    const Case cases[] = {
        {"no sounds, a device wanted", false, true, true,
         "quillfen: no sounds in " + (root / "sounds").string() + "; playing muted\n"},
        {"no sounds, headless", false, false, true, ""},
        {"sounds", true, true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.sounds) {
            fs::create_directories(root / "sounds");
            std::ofstream(root / "sounds" / "Pop.ogg") << "x";
        }
        std::ostringstream err;
        StartFiles found;
        EXPECT_EQ(CheckStartFiles(root, c.wantSound, found, err), 0);
        EXPECT_EQ(found.muted, c.muted);
        EXPECT_EQ(err.str(), c.err);
    }
    fs::remove_all(root);
}

TEST(StartChecks, ALevelArgumentIsANumberOrAFile) {
    EXPECT_EQ(ParseLevelArgument("12").number, 12);
    EXPECT_EQ(ParseLevelArgument("0").number, 0);
    EXPECT_EQ(ParseLevelArgument("-3").number, -3);
    // Twenty nines do not fit in 64 bits, so no exact value is asked for, only one above
    // 2147483648.
    EXPECT_GT(*ParseLevelArgument("99999999999999999999").number, 1LL << 31);
    EXPECT_LT(*ParseLevelArgument("-99999999999999999999").number, 1);
    for (const char* file : {"Levels/3.json", "3.json", "12a", "", "+3"}) {
        EXPECT_FALSE(ParseLevelArgument(file).number.has_value()) << file;
        EXPECT_EQ(ParseLevelArgument(file).file, file);
    }
}

}  // namespace
}  // namespace Quillfen::App
