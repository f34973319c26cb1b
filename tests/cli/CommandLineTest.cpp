// The game's command line as a player or a designer meets it: every bad argument, missing
// file or missing device ends with one line that says what is wrong, and the exit status
// the README gives (1 for a bad file or level, 2 when the game cannot start).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// POSIX leaves it to the program to declare environ; the fixture copies the test's environment
// from it for each run.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// What one run of the game left behind. The status stays -1 when the process could not be spawned,
// which matches none of the exit codes expected below.
struct Outcome {
    int status = -1;
    std::string out, err;
};

// Reads the file as raw bytes; one that cannot be opened gives an empty string instead of an
// error.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class CommandLine : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quillfen-cli-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and pattern
        // holds the real path afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // With an error code, remove_all reports a failed clean-up there rather than throwing out
        // of TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Runs the game with these arguments; env entries replace (or, when empty, remove) the
    // variables of the test's own environment. `launcher` (a program's full path and its
    // arguments) starts the game, which it is given after them.
    Outcome Quillfen(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {},
                     const std::vector<std::string>& launcher = {}) {
        std::vector<std::string> argv = launcher;
        argv.push_back(QUILLFEN_BINARY);
        argv.insert(argv.end(), args.begin(), args.end());
        // A window's caches stay in the test's folder unless a test says otherwise.
        std::map<std::string, std::string> changes = env;
        changes.try_emplace("XDG_CACHE_HOME", (dir / "cache").string());
        std::vector<std::string> vars;
        for (char** e = environ; *e; ++e) {
            const std::string var = *e;
            if (!changes.contains(var.substr(0, var.find('=')))) vars.push_back(var);
        }
        for (const auto& [name, value] : changes)
            if (!value.empty()) vars.push_back(name + "=" + value);
        std::vector<char*> argp, envp;
        for (auto& a : argv) argp.push_back(a.data());
        for (auto& v : vars) envp.push_back(v.data());
        argp.push_back(nullptr);
        envp.push_back(nullptr);

        const fs::path out = dir / "out.txt", err = dir / "err.txt";
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        Outcome outcome;
        if (posix_spawn(&pid, argp[0], &files, nullptr, argp.data(), envp.data()) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
            outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        posix_spawn_file_actions_destroy(&files);
        outcome.out = ReadAll(out);
        outcome.err = ReadAll(err);
        return outcome;
    }

    fs::path dir;
};

// The game's own lines on stderr (SDL and ALSA may add theirs).
std::vector<std::string> GameLines(const std::string& err) {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("quillfen:", 0) == 0 || line.find("terminate called") != std::string::npos)
            lines.push_back(line);
    return lines;
}

const std::string kAssets = QUILLFEN_TEST_ASSETS;
const std::string kFixtures = QUILLFEN_TEST_FIXTURES;

// What --help lists: the options (long names) and the commands.
struct Help {
    std::set<std::string> options, commands;
};
Help ParseHelp(const std::string& text) {
    Help help;
    const std::regex option(R"(^\s+(?:-[A-Za-z],)?(--[a-z0-9][a-z0-9-]*))"), command(R"(^\s+([a-z][a-z0-9-]*)\s)");
    std::string section;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!line.empty() && line[0] != ' ') {
            section = line;
        } else if (section == "Options:" && std::regex_search(line, m, option)) {
            help.options.insert(m[1]);
        } else if (section == "Subcommands:" && std::regex_search(line, m, command)) {
            help.commands.insert(m[1]);
        }
    }
    return help;
}

// The manual page's sections (.SH) and subsections (.SS) by their headings, with the
// roff escape of a minus undone.
std::map<std::string, std::string> ManualSections(const std::string& file) {
    const std::string roff = ReadAll(file);
    std::string text;
    for (size_t i = 0; i < roff.size(); ++i)
        if (roff[i] != '\\' || i + 1 == roff.size() || roff[i + 1] != '-') text += roff[i];
    std::map<std::string, std::string> sections;
    std::string* body = nullptr;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(".SH ", 0) == 0 || line.rfind(".SS ", 0) == 0) {
            std::string heading = line.substr(4);
            heading.erase(std::remove(heading.begin(), heading.end(), '"'), heading.end());
            body = &sections[heading];
        } else if (body) {
            *body += line + "\n";
        }
    }
    return sections;
}

std::set<std::string> OptionsIn(const std::string& text) {
    std::set<std::string> options;
    const std::regex option(R"(--[a-z0-9][a-z0-9-]*)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
        options.insert(it->str());
    return options;
}

TEST_F(CommandLine, BadArgumentsAndFilesGetOneLineAndExitOne) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string line;  // the game's one line on stderr
    };
    const std::string unplayable = kFixtures + "/validate/unplayable.json";
    const Case cases[] = {
        {"level zero", {"--level", "0", "--headless"}, "quillfen: there is no level 0: levels start at 1"},
        {"negative level", {"--level=-4", "--headless"}, "quillfen: there is no level -4: levels start at 1"},
        {"level out of range",
         {"--level", "99999999999999999999", "--headless"},
         "quillfen: This level does not exist. (level 99999999999999999999)"},
        {"missing level file",
         {"--level", "no/such/level.json", "--headless"},
         "quillfen: cannot read the level file no/such/level.json"},
        {"unplayable level file",
         {"--level", unplayable, "--headless", "--frames", "1"},
         "quillfen: " + unplayable + ": /width: is 21; the screen shows at most 20 columns"},
        {"dump of level zero", {"dump", "0"}, "quillfen: there is no level 0: levels start at 1"},
        {"autoplay of level zero",
         {"--level", "0", "--headless", "--autoplay"},
         "quillfen: there is no level 0: levels start at 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args{"--assets", kAssets};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome run = Quillfen(args);
        EXPECT_EQ(run.status, 1) << run.err;
        const auto lines = GameLines(run.err);
        ASSERT_FALSE(lines.empty()) << run.err;
        EXPECT_EQ(lines[0], c.line);
        if (std::string(c.name) != "unplayable level file") {
            EXPECT_EQ(lines.size(), 1u) << run.err;
        }
    }
}

TEST_F(CommandLine, AWrongCommandLineSaysWhatIsWrongAndExitsTwo) {
    struct Case {
        std::vector<std::string> args;
        std::string line;  // the first line on stderr
    };
    const Case cases[] = {
        {{"--frames", "-1", "--headless"}, "quillfen: --frames: \"-1\" is not a number of frames (0 or more)"},
        {{"--runs", "0"}, "quillfen: --runs: \"0\" is not a number of games (1 or more)"},
        {{"--seed", "-1"}, "quillfen: --seed: \"-1\" is not a seed (a whole number from 0 to 4294967295)"},
        {{"dump", "1", "--seed", "4294967296"},
         "quillfen: --seed: \"4294967296\" is not a seed (a whole number from 0 to 4294967295)"},
        {{"--no-such-option"}, "quillfen: The following argument was not expected: --no-such-option"},
        {{"--size", "540x960junk"}, "quillfen: --size: expected WIDTHxHEIGHT, 64 to 8192 pixels each"},
        {{"--size", "4294967936x960"}, "quillfen: --size: expected WIDTHxHEIGHT, 64 to 8192 pixels each"},
        {{"--size", "540x+960"}, "quillfen: --size: expected WIDTHxHEIGHT, 64 to 8192 pixels each"},
    };
    for (const Case& c : cases) {
        const Outcome run = Quillfen(c.args);
        EXPECT_EQ(run.status, 2) << c.line;
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.line);
        // The parser's advice after it too: every line on stderr is the game's.
        EXPECT_EQ(GameLines(run.err).size(), static_cast<size_t>(std::count(run.err.begin(), run.err.end(), '\n')))
            << run.err;
    }
}

TEST_F(CommandLine, LevelTakesALevelFileAsDumpDoes) {
    const std::string file = kFixtures + "/validate/sound.json";
    const Outcome dump = Quillfen({"--assets", kAssets, "dump", file});
    EXPECT_EQ(dump.status, 0) << dump.err;
    // The length of the first printed row shows the width of the board that was read: eight
    // characters for three cells.
    EXPECT_EQ(dump.out.substr(0, dump.out.find('\n')).size(), 8u) << "three cells a row: " << dump.out;
    const Outcome play = Quillfen({"--assets", kAssets, "--level", file, "--headless", "--frames", "3"});
    EXPECT_EQ(play.status, 0) << play.err;
    EXPECT_TRUE(GameLines(play.err).empty()) << play.err;
}

TEST_F(CommandLine, MissingFilesForValidateAndScenarioExitOne) {
    const Outcome validate = Quillfen({"validate", "no-such-level.json"});
    EXPECT_EQ(validate.status, 1);
    EXPECT_EQ(validate.out, "no-such-level.json: no such file\n");
    const Outcome scenario = Quillfen({"--assets", kAssets, "scenario", "no-such-scenario.txt"});
    EXPECT_EQ(scenario.status, 1);
    EXPECT_EQ(scenario.err, "quillfen: cannot read no-such-scenario.txt\n");
}

// Devices, pipes, folders and huge files are not data files: refused at once (a pipe with no
// writer would otherwise hang the command), in one line, with status 1.
TEST_F(CommandLine, SpecialFilesAreRefusedAtOnceInOneLine) {
    const std::string pipe = (dir / "pipe.json").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string big = (dir / "big.json").string();
    std::ofstream(big) << std::string(5'000'000, '[');
    const std::string notRegular = ": is not a regular file (a device, a pipe or a socket), so it is not read";
    const std::string tooBig = ": is 5000000 bytes, more than the 4 MiB a data file may hold";
    struct Case {
        std::vector<std::string> args;
        std::string line;
    };
    const Case cases[] = {
        {{"scenario", "/dev/zero"}, "quillfen: /dev/zero" + notRegular},
        {{"scenario", dir.string()}, "quillfen: " + dir.string() + ": is a folder, not a file"},
        {{"scenario", pipe}, "quillfen: " + pipe + notRegular},
        {{"--level", pipe, "--headless", "--frames", "1"}, "quillfen: cannot read the level file " + pipe + notRegular},
        {{"--level", "/dev/zero", "--headless", "--frames", "1"},
         "quillfen: cannot read the level file /dev/zero" + notRegular},
        {{"dump", big}, "quillfen: cannot read the level file " + big + tooBig},
        {{"simulate", pipe, "--games", "1"},
         "quillfen: simulate: " + pipe + " is neither a level number nor a readable level file (it" +
             notRegular.substr(1) + ")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> args{"--assets", kAssets};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome run = Quillfen(args);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(GameLines(run.err), std::vector<std::string>{c.line}) << run.err;
    }
    const Outcome validate = Quillfen({"validate", pipe, big, "/dev/zero"});
    EXPECT_EQ(validate.status, 1);
    EXPECT_EQ(validate.out, pipe + notRegular + "\n" + big + tooBig + "\n/dev/zero" + notRegular + "\n");
}

// The window's place in the data folder and the font list in the cache folder are read as
// data files, and the analytics file is appended to only when it is a file: a pipe put there
// is passed over, not waited on.
TEST_F(CommandLine, APipeInTheDataFolderIsNotWaitedOn) {
    const fs::path data = dir / "data";
    fs::create_directories(data);
    fs::create_directories(dir / "cache/quillfen");
    ASSERT_EQ(::mkfifo((data / "window.json").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((dir / "cache/quillfen/fonts.txt").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((data / "analytics.jsonl").c_str(), 0600), 0);
    const Outcome run = Quillfen({"--assets", kAssets, "--data-dir", data.string(), "--frames", "2"},
                                 {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(GameLines(run.err),
              std::vector<std::string>{"quillfen: cannot open " + (data / "analytics.jsonl").string() +
                                       ": not a regular file"});
}

// A byte-order mark, which some editors write at the start of a text, is not part of it.
TEST_F(CommandLine, AByteOrderMarkIsSkipped) {
    const std::string scenario = (dir / "bom.txt").string();
    std::ofstream(scenario, std::ios::binary) << "\xEF\xBB\xBFseed 3\nlevel 1\n";
    const Outcome run = Quillfen({"--assets", kAssets, "scenario", scenario});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string level = (dir / "5.json").string();
    std::ofstream(level, std::ios::binary) << "\xEF\xBB\xBF" << ReadAll(kFixtures + "/validate/sound.json");
    EXPECT_EQ(Quillfen({"validate", level}).out, level + ": ok\n");
    EXPECT_EQ(Quillfen({"--assets", kAssets, "dump", level}).status, 0);
}

TEST_F(CommandLine, AScreenshotThatCannotBeWrittenFailsInOneLine) {
    for (const std::string& shot : {std::string("/dev/full"), (dir / "no" / "such" / "folder.png").string()}) {
        const Outcome run = Quillfen({"--assets", kAssets, "--headless", "--screenshot", shot});
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(GameLines(run.err), std::vector<std::string>{"quillfen: could not write " + shot}) << run.err;
    }
}

TEST_F(CommandLine, AGameThatCannotStartSaysWhyAndExitsTwo) {
    // A fontconfig file that lists no font directories, so the game finds no font however many the
    // machine has installed.
    const fs::path noFonts = dir / "fonts.conf";
    std::ofstream(noFonts) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::map<std::string, std::string> env;
        std::string line;
    };
    // Empty values unset the display variables, so the outcome does not depend on whether the
    // tests run from a desktop. The first case forces the x11 driver, while the second leaves the
    // choice of driver open; each has its own message.
    const Case cases[] = {
        {"video driver that cannot start",
         {"--assets", kAssets, "--frames", "1"},
         {{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}},
         "quillfen: cannot open the game's window (SDL: x11 not available); start it from a desktop session, or "
         "use --headless"},
        {"no display and no --headless",
         {"--assets", kAssets, "--frames", "1"},
         {{"SDL_VIDEODRIVER", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}},
         "quillfen: no display to show the game on; start it from a desktop session, or use --headless"},
        {"no sprites",
         {"--assets", kFixtures + "/startup", "--headless", "--frames", "1"},
         {},
         "quillfen: no sprites in " + kFixtures +
             "/startup/sprites; the game cannot draw without them (pass --assets DIR with a sprites folder)"},
        {"no font",
         {"--assets", kAssets, "--headless", "--frames", "1"},
         {{"FONTCONFIG_FILE", noFonts.string()}},
         "quillfen: no font to draw text with: Comfortaa is not installed, nor DejaVu Sans or any sans-serif font "
         "(Debian: fonts-comfortaa)"},
        {"configuration without a zoom",
         {"--assets", kFixtures + "/unusable_config", "--headless", "--frames", "1"},
         {},
         "quillfen: game_configuration.json: /defaultZoomLevel: is 0; the board is drawn only with a zoom above 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto args = c.args;
        // The data directory lies inside the temporary one, so TearDown removes whatever the game
        // writes there.
        args.insert(args.end(), {"--data-dir", (dir / "data").string()});
        const Outcome run = Quillfen(args, c.env);
        EXPECT_EQ(run.status, 2) << run.err;
        // Comparing the whole list checks both the text and that it is the only game line.
        EXPECT_EQ(GameLines(run.err), std::vector<std::string>{c.line}) << run.err;
    }
}

TEST_F(CommandLine, ALevelGoesToTextAndBack) {
    const Outcome text = Quillfen({"--assets", kAssets, "level", "to-text", "14"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("\nboard\n"), std::string::npos) << text.out;
    { std::ofstream(dir / "14.txt") << text.out; }
    const Outcome back = Quillfen({"level", "from-text", (dir / "14.txt").string()});
    EXPECT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(back.out, "wrote " + (dir / "14.json").string() + "\n");
    EXPECT_EQ(ReadAll(dir / "14.json"), ReadAll(fs::path(kAssets) / "Levels" / "14.json"));

    // A fault is one line with its line number, and nothing is written; a text for file 15
    // that says it is level 14 is refused too.
    std::string typo = text.out;
    typo.replace(typo.find("limitType"), 9, "limitTyp");
    std::ofstream(dir / "typo.txt") << typo;
    const Outcome bad = Quillfen({"level", "from-text", (dir / "typo.txt").string()});
    EXPECT_EQ(bad.status, 1);
    ASSERT_EQ(GameLines(bad.err).size(), 1u) << bad.err;
    EXPECT_EQ(GameLines(bad.err)[0].rfind("quillfen: " + (dir / "typo.txt").string() + ": line 4: unknown setting", 0),
              0u)
        << bad.err;
    EXPECT_FALSE(fs::exists(dir / "typo.json"));
    const Outcome wrongId =
        Quillfen({"level", "from-text", (dir / "14.txt").string(), "-o", (dir / "15.json").string()});
    EXPECT_EQ(wrongId.status, 1);
    EXPECT_EQ(GameLines(wrongId.err), std::vector<std::string>{"quillfen: " + (dir / "14.txt").string() +
                                                               ": /id: is 14, but the file is level 15"});
    EXPECT_FALSE(fs::exists(dir / "15.json"));
}

// The editor headless: its estimate of a level file prints its figures and timing, a bad file
// is one line, and a picture of the editor is written for a level of the game.
TEST_F(CommandLine, TheEditorEstimatesAndDrawsHeadless) {
    const std::map<std::string, std::string> env{{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
    const std::string level = (fs::path(kAssets) / "Levels" / "5.json").string();
    const Outcome estimate =
        Quillfen({"--assets", kAssets, "edit", "--estimate", level, "--games", "120", "--jobs", "2"}, env);
    ASSERT_EQ(estimate.status, 0) << estimate.err;
    EXPECT_NE(estimate.out.find("   40 games"), std::string::npos) << estimate.out;
    EXPECT_NE(estimate.out.find("120 games in "), std::string::npos) << estimate.out;
    EXPECT_NE(estimate.out.find(" on 2 threads ("), std::string::npos) << estimate.out;

    { std::ofstream(dir / "broken.json") << "{\"width\": \"nine\"}"; }
    const Outcome broken = Quillfen({"--assets", kAssets, "edit", "--estimate", (dir / "broken.json").string()}, env);
    EXPECT_EQ(broken.status, 1);
    EXPECT_EQ(GameLines(broken.err).size(), 1u) << broken.err;

    const fs::path picture = dir / "editor.png";
    const Outcome shot = Quillfen({"--assets", kAssets, "--headless", "--size", "960x540", "--screenshot",
                                   picture.string(), "edit", "14", "--no-estimate"},
                                  env);
    EXPECT_EQ(shot.status, 0) << shot.err;
    EXPECT_GT(fs::file_size(picture), 1000u);
    const Outcome missing = Quillfen({"--assets", kAssets, "--headless", "edit", "999"}, env);
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(GameLines(missing.err), std::vector<std::string>{"quillfen: This level does not exist. (level 999)"});
}

// One game at a time on a data folder: while another holds it, a second start waits a
// moment, says so in one line and leaves (exit 2) before it reads or writes anything there.
TEST_F(CommandLine, ASecondGameOnTheSameDataFolderSaysSoAndLeaves) {
    const fs::path data = dir / "data";
    fs::create_directories(data);
    const std::vector<std::string> args{"--assets", kAssets,      "--headless", "--frames",
                                        "1",        "--data-dir", data.string()};
    const int held = open((data / "quillfen.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    const Outcome second = Quillfen(args);
    close(held);
    EXPECT_EQ(second.status, 2) << second.err;
    EXPECT_EQ(GameLines(second.err),
              std::vector<std::string>{"quillfen: another copy of the game is using the data folder " + data.string() +
                                       "; close it first, or start this one with another --data-dir"});
    EXPECT_FALSE(fs::exists(data / "preferences.db"));
    EXPECT_FALSE(fs::exists(data / "analytics.jsonl"));

    const Outcome alone = Quillfen(args);
    EXPECT_EQ(alone.status, 0) << alone.err;
    EXPECT_TRUE(GameLines(alone.err).empty()) << alone.err;
    EXPECT_TRUE(fs::exists(data / "preferences.db"));
}

// A first start on a full disk (here: a limit of 1 KiB on the files the game may write): the
// game plays, says once that it cannot save, and does not claim to have read saved values.
TEST_F(CommandLine, AFirstStartOnAFullDiskSaysOnceThatNothingIsSaved) {
    const fs::path data = dir / "data";
    const Outcome run =
        Quillfen({"--assets", kAssets, "--headless", "--level", "1", "--frames", "600", "--data-dir", data.string()},
                 {}, {"/bin/sh", "-c", "trap '' XFSZ; ulimit -f 2; exec \"$0\" \"$@\""});
    EXPECT_EQ(run.status, 0) << run.err;
    const auto lines = GameLines(run.err);
    ASSERT_EQ(lines.size(), 1u) << run.err;
    EXPECT_NE(lines[0].find("preferences.db"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("starts afresh"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find("were read"), std::string::npos) << lines[0];
}

// The assets with one piece picture missing, then one that is no picture: those links would
// be invisible, so the game does not start.
TEST_F(CommandLine, AMissingOrBrokenPiecePictureStopsTheStart) {
    const fs::path assets = dir / "assets";
    fs::create_directories(assets / "sprites");
    for (const char* item : {"game_configuration.json", "Levels", "sounds"})
        fs::create_symlink(fs::path(kAssets) / item, assets / item);
    for (const auto& entry : fs::directory_iterator(fs::path(kAssets) / "sprites"))
        if (entry.path().filename() != "Link_Blue.svg")
            fs::create_symlink(entry.path(), assets / "sprites" / entry.path().filename());
    const std::string picture = (assets / "sprites" / "Link_Blue.svg").string();
    const std::string tail =
        "; without it pieces of the board are invisible (reinstall the game, or pass --assets DIR with a whole "
        "sprites folder)";
    const Outcome missing = Quillfen({"--assets", assets.string(), "--headless", "--frames", "1"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(GameLines(missing.err),
              std::vector<std::string>{"quillfen: the picture " + picture + " is missing" + tail});
    std::ofstream(picture) << "not a picture";
    const Outcome broken = Quillfen({"--assets", assets.string(), "--headless", "--frames", "1"});
    EXPECT_EQ(broken.status, 2);
    EXPECT_EQ(GameLines(broken.err), std::vector<std::string>{"quillfen: the picture " + picture +
                                                              " is not an SVG picture with a size" + tail});
}

// A bot's games of a level file go to a replay file; `replay` plays them again and says
// so, and one tampered with fails with one line that names the game.
TEST_F(CommandLine, AutoplayOfALevelFileRecordsGamesThatReplayPlaysAgain) {
    const std::string level = kFixtures + "/levels/1.json";
    const fs::path record = dir / "games.txt";
    const Outcome play = Quillfen({"--assets", kAssets, "--headless", "--autoplay", "--level", level, "--runs", "2",
                                   "--seed", "4", "--record", record.string()});
    ASSERT_EQ(play.status, 0) << play.err;
    EXPECT_EQ(std::count(play.out.begin(), play.out.end(), '\n'), 2) << play.out;
    const std::string text = ReadAll(record);
    EXPECT_EQ(text.rfind("quillfen-replay 1\nlevel " + level + "\nseed 4\n", 0), 0u) << text;

    const Outcome again = Quillfen({"--assets", kAssets, "replay", record.string()});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(std::count(again.out.begin(), again.out.end(), '\n'), 2) << again.out;
    EXPECT_NE(again.out.find("\"seed\":5"), std::string::npos) << again.out;
    EXPECT_EQ(again.out.find("\"matches\":false"), std::string::npos) << again.out;

    // The second game's last tap goes to another cell.
    std::string tampered = text;
    const size_t last = tampered.rfind("\ntap ");
    const size_t x = tampered.find(' ', tampered.find(' ', last + 1) + 1) + 1;
    tampered[x] = tampered[x] == '0' ? '1' : '0';
    std::ofstream(dir / "tampered.txt") << tampered;
    const Outcome bad = Quillfen({"--assets", kAssets, "replay", (dir / "tampered.txt").string()});
    EXPECT_EQ(bad.status, 1);
    const auto lines = GameLines(bad.err);
    ASSERT_EQ(lines.size(), 1u) << bad.err;
    EXPECT_EQ(lines[0].rfind(
                  "quillfen: replay " + (dir / "tampered.txt").string() + " (game 2) does not end as recorded: ", 0),
              0u)
        << lines[0];

    const Outcome alone = Quillfen({"--assets", kAssets, "--record", record.string()});
    EXPECT_EQ(alone.status, 2);
    EXPECT_EQ(GameLines(alone.err), std::vector<std::string>{"quillfen: --record goes with --autoplay"});
}

// The heat map is a PNG of three boards a level side by side, 32 pixels a cell; --compare
// of a level against itself finds no difference, against a much harder one a significant one.
TEST_F(CommandLine, SimulateDrawsTheHeatMapAndComparesTwoLevels) {
    const std::string easy = kFixtures + "/levels/1.json", hard = kFixtures + "/levels/6.json";
    const fs::path png = dir / "heat.png";
    const Outcome heat = Quillfen(
        {"--assets", kAssets, "simulate", easy, hard, "--games", "6", "--jobs", "2", "--heatmap", png.string()});
    ASSERT_EQ(heat.status, 0) << heat.err;
    const std::string bytes = ReadAll(png);
    ASSERT_GT(bytes.size(), 24u);
    ASSERT_EQ(bytes.substr(1, 3), "PNG");
    auto be32 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
    };
    // 7x7 and 8x8 boards: the wider row is 16 + 3 * (8 * 32 + 16) pixels; each row a title of
    // 28, the board, a caption of 22 and a margin of 16.
    EXPECT_EQ(be32(16), 16u + 3u * (8u * 32u + 16u));
    EXPECT_EQ(be32(20), (28u + 7u * 32u + 22u + 16u) + (28u + 8u * 32u + 22u + 16u));

    const Outcome same = Quillfen({"--assets", kAssets, "simulate", "--compare", easy, easy, "--games", "40"});
    ASSERT_EQ(same.status, 0) << same.err;
    EXPECT_NE(same.out.find("a difference of +0.0 points"), std::string::npos) << same.out;
    EXPECT_NE(same.out.find("  not significant at 95 %"), std::string::npos) << same.out;
    const Outcome apart =
        Quillfen({"--assets", kAssets, "simulate", "--compare", easy, hard, "--games", "40", "--json"});
    ASSERT_EQ(apart.status, 0) << apart.err;
    EXPECT_NE(apart.out.find("\"significant\":true}}"), std::string::npos) << apart.out;
    const Outcome wrong = Quillfen({"--assets", kAssets, "simulate", easy, "--heatmap", (dir / "heat.svg").string()});
    EXPECT_EQ(wrong.status, 2);
}

// The manual page documents what --help lists, whatever is added: every option of the
// game in OPTIONS, and every command (a command's commands too) in SYNOPSIS and in a
// subsection headed by it with each of its options; and nothing that --help does not know.
TEST_F(CommandLine, TheManualPageDocumentsEveryCommandAndOptionThatHelpLists) {
    const Help game = ParseHelp(Quillfen({"--help"}).out);
    ASSERT_TRUE(game.options.contains("--headless") && game.commands.contains("validate")) << "help not understood";
    const auto sections = ManualSections(QUILLFEN_MANUAL_PAGE);
    ASSERT_TRUE(sections.contains("OPTIONS") && sections.contains("SYNOPSIS"));
    EXPECT_EQ(OptionsIn(sections.at("OPTIONS")), game.options);

    // Every command as the words after "quillfen" ("level to-text"), with its own options.
    std::map<std::string, std::set<std::string>> commands;
    std::vector<std::vector<std::string>> pending;
    for (const std::string& command : game.commands) pending.push_back({command});
    while (!pending.empty()) {
        const std::vector<std::string> words = pending.back();
        pending.pop_back();
        std::vector<std::string> args = words;
        args.push_back("--help");
        const Outcome run = Quillfen(args);
        std::string name;
        for (const std::string& word : words) name += (name.empty() ? "" : " ") + word;
        EXPECT_EQ(run.status, 0) << name << ": " << run.err;
        Help help = ParseHelp(run.out);
        help.options.erase("--help");
        commands[name] = help.options;
        for (const std::string& sub : help.commands) {
            pending.push_back(words);
            pending.back().push_back(sub);
        }
    }
    // The command a heading ("quillfen level to-text FILE") names: the longest that fits.
    const auto commandOf = [&commands](const std::string& heading) -> std::string {
        std::string best;
        for (const auto& [name, options] : commands) {
            const std::string start = "quillfen " + name;
            if (heading.rfind(start, 0) == 0 && (heading.size() == start.size() || heading[start.size()] == ' ') &&
                name.size() > best.size())
                best = name;
        }
        return best;
    };

    // The options the subsections headed by each command name.
    std::map<std::string, std::set<std::string>> named;
    for (const auto& [heading, body] : sections) {
        if (heading.rfind("quillfen ", 0) != 0) continue;
        SCOPED_TRACE(heading);
        const std::string command = commandOf(heading);
        ASSERT_FALSE(command.empty()) << "the manual page documents a command the game lacks";
        std::set<std::string> known = game.options;  // its own, its parents' and the game's
        for (const auto& [name, options] : commands)
            if (command == name || command.rfind(name + " ", 0) == 0) known.insert(options.begin(), options.end());
        std::set<std::string>& these = named[command];
        for (const std::string& option : OptionsIn(heading + "\n" + body)) {
            EXPECT_TRUE(known.contains(option)) << option << " is no option of " << command;
            these.insert(option);
        }
    }
    for (const auto& [name, options] : commands) {
        SCOPED_TRACE(name);
        std::set<std::string> documented;
        bool headed = false;
        for (const auto& [command, those] : named)
            if (command == name || command.rfind(name + " ", 0) == 0) {
                headed = true;
                documented.insert(those.begin(), those.end());
            }
        EXPECT_TRUE(headed) << "no subsection of the manual page is headed by quillfen " << name;
        for (const std::string& option : options)
            EXPECT_TRUE(documented.contains(option)) << option << " is not documented";
        EXPECT_NE(sections.at("SYNOPSIS").find(".B quillfen " + name), std::string::npos) << "not in SYNOPSIS";
    }
}

// A window keeps its caches in $XDG_CACHE_HOME/quillfen, not in the data folder; the
// caches earlier versions left there move once, or go when the cache folder has its own.
TEST_F(CommandLine, AWindowKeepsItsCachesInTheCacheFolder) {
    const auto touch = [](const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    };
    struct Case {
        const char* name;
        std::string cacheHome;  // XDG_CACHE_HOME; empty: unset
        bool cacheHasItsOwn;    // the cache folder already holds a sprite cache
        fs::path cache;         // where the caches are to be
    };
    const Case cases[] = {
        {"XDG_CACHE_HOME", (dir / "xdg-cache").string(), false, dir / "xdg-cache/quillfen"},
        {"the cache folder has its own", (dir / "xdg-cache").string(), true, dir / "xdg-cache/quillfen"},
        {"no XDG_CACHE_HOME", "", false, dir / "home/.cache/quillfen"},
        {"a relative XDG_CACHE_HOME", "relative-cache", false, dir / "home/.cache/quillfen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path data = dir / "data";
        fs::remove_all(data);
        fs::remove_all(dir / "xdg-cache");
        fs::remove_all(dir / "home");
        touch(data / "sprite-cache/0123456789abcdef.px", "old pixels");
        touch(data / "fonts.txt", "no/such/font.ttf\n");  // moved, then dropped as naming no font
        if (c.cacheHasItsOwn) touch(c.cache / "sprite-cache/fedcba9876543210.px", "its own");

        const Outcome run = Quillfen({"--assets", kAssets, "--data-dir", data.string(), "--frames", "60"},
                                     {{"SDL_VIDEODRIVER", "dummy"},
                                      {"SDL_AUDIODRIVER", "dummy"},
                                      {"HOME", (dir / "home").string()},
                                      {"XDG_CACHE_HOME", c.cacheHome}});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_FALSE(fs::exists(data / "sprite-cache"));
        EXPECT_FALSE(fs::exists(data / "fonts.txt"));
        EXPECT_TRUE(fs::exists(data / "preferences.db")) << "saved data stays in the data folder";
        EXPECT_EQ(fs::exists(c.cache / "sprite-cache/0123456789abcdef.px"), !c.cacheHasItsOwn);
        size_t pictures = 0;
        for (const auto& entry : fs::directory_iterator(c.cache / "sprite-cache"))
            pictures += entry.path().extension() == ".px" && entry.file_size() > 1000;
        EXPECT_GT(pictures, 0u) << "the window rasterised its pictures into the cache folder";
        EXPECT_FALSE(fs::exists(dir / "relative-cache"));
    }
}

}  // namespace

// A scenario speaks the locale's language as the game does, even a locale the machine has
// not generated; a C locale, or an English one, keeps the English texts; the tools' own
// output and the messages on stderr stay English.
TEST_F(CommandLine, AScenarioFollowsTheLocaleAndTheToolsStayEnglish) {
    const fs::path script = dir / "home.txt";
    std::ofstream(script) << "seed 1\nclock 2026-12-18 10:00:00\npref date_last_played 12/18/2026 00:00:00\n"
                             "start\nwait 1\nclick OnSettingsButtonPressed\nwait 1\nui\nclick Save\nwait 1\n";
    struct Case {
        std::map<std::string, std::string> env;
        std::string settings, play;
    };
    const std::vector<Case> cases = {
        {{{"LC_ALL", ""}, {"LANG", "de_DE.UTF-8"}}, "Einstellungen", "Spielen"},
        {{{"LC_ALL", ""}, {"LANGUAGE", "fr"}, {"LANG", ""}}, "Réglages", "Jouer"},
        {{{"LC_ALL", "es_ES.UTF-8"}}, "Ajustes", "Jugar"},
        {{{"LC_ALL", ""}, {"LANGUAGE", "pt_BR:pt"}, {"LANG", "C.UTF-8"}}, "Configurações", "Jogar"},
        {{{"LC_ALL", "C"}, {"LANGUAGE", "de"}}, "Settings", "Play"},
        {{{"LC_ALL", ""}, {"LANG", "en_GB.UTF-8"}}, "Settings", "Play"},
        {{{"LC_ALL", ""}, {"LANG", ""}}, "Settings", "Play"},
    };
    for (const Case& c : cases) {
        std::map<std::string, std::string> env = c.env;
        env.emplace("LANGUAGE", "");
        const Outcome run = Quillfen({"--assets", kAssets, "scenario", script.string()}, env);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("\"texts\":[\"" + c.settings + "\""), std::string::npos) << c.settings << "\n"
                                                                                        << run.out;
        EXPECT_NE(run.out.find("\"" + c.play + "\""), std::string::npos) << c.play;
    }
    // The level tools and the game's messages on stderr, under a German locale.
    const std::map<std::string, std::string> german = {{"LC_ALL", ""}, {"LANGUAGE", ""}, {"LANG", "de_DE.UTF-8"}};
    const Outcome missing = Quillfen({"--assets", kAssets, "scenario", "no-such-scenario.txt"}, german);
    const Outcome missingEnglish =
        Quillfen({"--assets", kAssets, "scenario", "no-such-scenario.txt"}, {{"LC_ALL", "C"}});
    EXPECT_FALSE(missing.err.empty());
    EXPECT_EQ(missing.err, missingEnglish.err);
    const Outcome dump = Quillfen({"--assets", kAssets, "dump", "1", "--seed", "1"}, german);
    const Outcome dumpEnglish = Quillfen({"--assets", kAssets, "dump", "1", "--seed", "1"}, {{"LC_ALL", "C"}});
    EXPECT_EQ(dump.status, 0);
    EXPECT_EQ(dump.out, dumpEnglish.out);
}
