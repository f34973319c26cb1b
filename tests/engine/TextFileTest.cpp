/*
 * Runs ReadTextFile on real files in a temporary folder, which the fixture makes before each test
 * and removes afterwards. Files that can be read are compared by their text; refused ones must
 * give no text and an exact error message.
 */
#include "engine/services/TextFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

namespace Quillfen::Engine {
namespace {

namespace fs = std::filesystem;

class TextFile : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so it needs a writable buffer, and pattern then
        // holds the folder's real name.
        std::string pattern = (fs::temp_directory_path() / "quillfen-textfile-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // With an error_code a failed clean-up does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path Write(const std::string& name, const std::string& text) {
        // Binary mode keeps the byte counts exact. The temporary stream closes at the end of the
        // statement, so the file is complete before its path is returned.
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    }
    fs::path dir;
};

TEST_F(TextFile, ReadsARegularFileWithoutItsByteOrderMark) {
    EXPECT_EQ(ReadTextFile(Write("plain.txt", "level 1\n")).text, "level 1\n");
    EXPECT_EQ(ReadTextFile(Write("bom.txt", "\xEF\xBB\xBFlevel 1\n")).text, "level 1\n");
    // An empty file still has a text, unlike a refused one.
    EXPECT_EQ(ReadTextFile(Write("empty.txt", "")).text, "");
    // The limit is inclusive: 16 bytes pass here, while 17 are refused in the next test.
    EXPECT_EQ(ReadTextFile(Write("limit.txt", std::string(16, 'x')), 16).text, std::string(16, 'x'));
}

TEST_F(TextFile, RefusesWhatIsNotAFileOfTheRightSizeAtOnce) {
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    struct Case {
        fs::path file;
        std::size_t maxBytes;
        std::string error;
    };
    const Case cases[] = {
        {dir / "missing.json", kMaxTextFileBytes, "no such file"},
        {dir, kMaxTextFileBytes, "is a folder, not a file"},
        // A pipe with no writer would block a plain open for ever.
        {dir / "pipe", kMaxTextFileBytes, "is not a regular file (a device, a pipe or a socket), so it is not read"},
        {"/dev/zero", kMaxTextFileBytes, "is not a regular file (a device, a pipe or a socket), so it is not read"},
        {Write("big.json", std::string(17, '[')), 16, "is 17 bytes, more than the 16 bytes a data file may hold"},
        {Write("huge.json", std::string((4u << 20) + 1, '[')), kMaxTextFileBytes,
         "is 4194305 bytes, more than the 4 MiB a data file may hold"},
    };
    for (const Case& c : cases) {
        const TextFileRead read = ReadTextFile(c.file, c.maxBytes);
        EXPECT_FALSE(read.text) << c.file;
        EXPECT_EQ(read.error, c.error) << c.file;
    }
}

}  // namespace
}  // namespace Quillfen::Engine
