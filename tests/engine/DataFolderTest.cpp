/*
 * Checks how the game guards its data folder and writes into it, using real files, links and a
 * second process. A lock lets one holder at a time use the folder, files are replaced through a
 * temporary that takes the final name on commit, and links found under the expected names must not
 * lead a write outside. Each test works in a fresh folder tree.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/sdl/WindowPlacement.h"
#include "engine/services/Analytics.h"
#include "engine/services/DataFolder.h"

namespace Quillfen::Engine {
namespace {

namespace fs = std::filesystem;

// A file that can't be opened reads as an empty string, so a missing file and an empty one look
// alike here.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `data` plays the game's folder and `outside` is its sibling under the same temporary root, so a
// write that escapes through a link lands where the test can see it and TearDown() still removes
// it.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quillfen-data-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        data = root / "data";
        outside = root / "outside";
        fs::create_directories(data);
        fs::create_directories(outside);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    fs::path root, data, outside;
};

// A second game on the folder is told, whether the first is this process or another one; a
// game that dies leaves the folder free.
TEST_F(DataFolderTest, OneGameAtATime) {
    {
        DataFolderLock first(data);
        ASSERT_EQ(first.state(), DataFolderLock::State::Held) << first.Problem();
        DataFolderLock second(data, std::chrono::milliseconds(60));
        EXPECT_EQ(second.state(), DataFolderLock::State::HeldElsewhere);
    }
    // The pipe tells the parent when the child has tried for the lock; without it the parent might
    // test the folder too early.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Both locks of the block above are gone by now, so the child starts with a free folder.
        DataFolderLock held(data);
        const char state = held.state() == DataFolderLock::State::Held ? 'y' : 'n';
        if (write(ready[1], &state, 1) != 1) _exit(1);
        // Keeps `held` alive, and with it the lock, until the parent kills the process.
        pause();
        // _exit() rather than a return, so that the child never runs the rest of the test or the
        // fixture's cleanup on the shared folder.
        _exit(0);
    }
    char state = 0;
    ASSERT_EQ(read(ready[0], &state, 1), 1);
    EXPECT_EQ(state, 'y');
    EXPECT_EQ(DataFolderLock(data).state(), DataFolderLock::State::HeldElsewhere);
    // SIGKILL gives the child no chance to run destructors, so the lock must be freed by the death
    // of the process itself.
    kill(child, SIGKILL);
    // Waits until the child is really gone; asking for the lock before that could still find it
    // held.
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(DataFolderLock(data).state(), DataFolderLock::State::Held);
}

// Links planted in the data folder, under the names a writer uses for its file and for its
// temporaries, pointing at files outside it (and at a file that does not exist yet): the
// writers change nothing outside the folder.
TEST_F(DataFolderTest, WritersNeverFollowALinkPlantedInTheFolder) {
    struct Case {
        const char* name;
        std::vector<std::string> planted;
        std::function<bool()> write;  // whether the writer says it wrote
        bool writes;                  // whether it should (a refused link is said)
        std::string file;             // the file left in the folder, with `content`
        std::string content;
    };
    // The two replacing writers succeed because they put a real file in the link's place; the two
    // that work on the file directly must refuse the link.
    const std::vector<Case> cases = {
        {"window placement",
         {"window.json.new", "window.json"},
         [this] {
             return SaveWindowPlacement(data / kWindowFile, {10, 20, 300, 400, false});
         },
         true,
         "window.json",
         "{\"x\":10,\"y\":20,\"width\":300,\"height\":400,\"fullscreen\":false}\n"},
        {"remembered fonts",
         {"fonts.txt.part", "fonts.txt"},
         [this] { return ReplaceFileContents(data / "fonts.txt", "a.ttf\nb.ttf\n\n\n"); },
         true,
         "fonts.txt",
         "a.ttf\nb.ttf\n\n\n"},
        {"analytics",
         {"analytics.jsonl"},
         [this] {
             Analytics analytics;
             const bool opened = analytics.Open(data / Analytics::FileName);
             // Sent even after the refusal, to show that the event isn't written through the link
             // later.
             analytics.GameStarted("1");
             return opened;
         },
         false,
         "",
         ""},
        {"lock",
         {DataFolderLock::FileName},
         [this] { return DataFolderLock(data).state() == DataFolderLock::State::Held; },
         false,
         "",
         ""},
    };
    for (const Case& c : cases) {
        for (const bool dangling : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (dangling ? ", links to nothing" : ", links to files"));
            // remove() deletes a link itself and not its target, so the targets in `outside` are
            // cleared separately.
            for (const auto& entry : fs::directory_iterator(data)) fs::remove(entry.path());
            for (const auto& entry : fs::directory_iterator(outside)) fs::remove(entry.path());
            for (const std::string& name : c.planted) {
                // For the dangling round no target is made, so a writer that followed the link
                // would create the file, which the check below would find.
                if (!dangling) std::ofstream(outside / name) << "not the game's";
                fs::create_symlink(outside / name, data / name);
            }

            EXPECT_EQ(c.write(), c.writes);
            for (const std::string& name : c.planted) {
                if (dangling) {
                    EXPECT_FALSE(fs::exists(outside / name)) << name;
                } else {
                    EXPECT_EQ(ReadBytes(outside / name), "not the game's") << name;
                }
            }
            std::vector<std::string> left;
            for (const auto& entry : fs::directory_iterator(data))
                if (!fs::is_symlink(entry.symlink_status())) left.push_back(entry.path().filename().string());
            if (c.writes) {
                // The final name has to be a regular file by now, which shows that the link was
                // replaced and not written through.
                EXPECT_EQ(left, std::vector<std::string>{c.file}) << "no temporary is left";
                EXPECT_EQ(ReadBytes(data / c.file), c.content);
            } else {
                EXPECT_TRUE(left.empty()) << ::testing::PrintToString(left);
            }
        }
    }
}

// A write that fails leaves the old file as it was and no temporary behind.
TEST_F(DataFolderTest, AFailedReplacementKeepsTheOldFile) {
    const fs::path file = data / "window.json";
    // Puts the old contents in place, which both failed attempts below must leave alone.
    ASSERT_TRUE(ReplaceFileContents(file, "old\n"));
    {
        ReplacingFile out(file);
        // The write itself succeeds; leaving the scope without Commit() is what throws the new
        // text away.
        EXPECT_TRUE(out.Write("half of a new"));
    }  // never committed
    // Construction doesn't throw when the folder is missing; the failure shows in Write() and
    // Commit(), and Problem() names the path.
    ReplacingFile intoMissingFolder(data / "no-such-folder" / "window.json");
    EXPECT_FALSE(intoMissingFolder.Write("new\n"));
    EXPECT_FALSE(intoMissingFolder.Commit());
    EXPECT_NE(intoMissingFolder.Problem().find("no-such-folder"), std::string::npos) << intoMissingFolder.Problem();
    EXPECT_EQ(ReadBytes(file), "old\n");
    // The single entry is window.json itself, so neither attempt left a temporary beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace Quillfen::Engine
