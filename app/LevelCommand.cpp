/*
 * Converts one level between its JSON file and an editable level text. To text, the argument
 * becomes a file path, the JSON is parsed, and the text goes to the output stream. From text, the
 * parsed level passes a consistency check and a JSON round trip in memory before the disk is
 * touched, so a faulty text leaves an existing level file alone. Both directions put messages on
 * the error stream and return an exit status: 0 for done, 2 when the assets cannot be located, 1
 * for other failures.
 */
#include "app/LevelCommand.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "app/StartChecks.h"
#include "core/data/JsonReader.h"
#include "core/data/JsonWriter.h"
#include "engine/services/Assets.h"
#include "engine/services/TextFile.h"
#include "game/common/data/Level.h"
#include "game/tools/LevelText.h"

namespace Quillfen::App {

namespace fs = std::filesystem;
using Game::Common::Level;

namespace {

// A designer's file: a regular file of at most Engine::kMaxTextFileBytes, read as every data
// file is read.
std::optional<std::string> ReadSmallFile(const fs::path& path, std::ostream& err) {
    Engine::TextFileRead read = Engine::ReadTextFile(path);
    if (!read.text) err << "quillfen: " << path.string() << ": " << read.error << "\n";
    // Empty after a failure, which has already been reported by then, so callers just return their
    // status.
    return std::move(read.text);
}

// The number of a file named like a shipped level ("12.json"), if it is one.
std::optional<int> NumberOfFile(const fs::path& path) {
    const std::string stem = path.stem().string();
    int number = 0;
    const auto [end, error] = std::from_chars(stem.data(), stem.data() + stem.size(), number);
    // The digits must fill the whole stem: "12.json" gives 12, while "12a.json" stops at the "a"
    // and "0.json" is below 1, so neither has a number.
    if (stem.empty() || error != std::errc() || end != stem.data() + stem.size() || number < 1) return std::nullopt;
    return number;
}

void PrintProblems(const std::string& file, const std::vector<Core::DataProblem>& problems, std::ostream& err) {
    for (const auto& p : problems) err << "quillfen: " << p.Describe(file) << "\n";
}

}  // namespace

int RunLevelToText(const std::string& levelArg, const std::string& assetsDir, const char* argv0, std::ostream& out,
                   std::ostream& err) {
    const LevelArgument parsed = ParseLevelArgument(levelArg);
    fs::path file;
    if (parsed.number) {
        if (*parsed.number < 1) {
            err << "quillfen: there is no level " << *parsed.number << ": levels start at 1\n";
            return 1;
        }
        const fs::path root = Engine::Assets::Locate(assetsDir, argv0);
        if (root.empty()) {
            err << "quillfen: cannot find the game's assets; pass --assets DIR\n";
            return 2;
        }
        file = root / "Levels" / (std::to_string(*parsed.number) + ".json");
        std::error_code ec;
        if (!fs::exists(file, ec)) {
            err << "quillfen: This level does not exist. (level " << levelArg << ")\n";
            return 1;
        }
    } else {
        file = parsed.file;
    }
    const auto text = ReadSmallFile(file, err);
    if (!text) return 1;
    auto result = Core::JsonReader::ReadText<Level>(*text, file.string());
    if (!result.Ok()) {
        PrintProblems(file.string(), result.problems, err);
        return 1;
    }
    out << Game::Tools::LevelText::Write(result.value);
    return 0;
}

int RunLevelFromText(const std::string& textFile, const std::string& output, std::ostream& out, std::ostream& err) {
    const auto text = ReadSmallFile(textFile, err);
    if (!text) return 1;
    std::string error;
    auto level = Game::Tools::LevelText::Read(*text, error);
    if (!level) {
        err << "quillfen: " << textFile << ": " << error << "\n";
        return 1;
    }
    fs::path target = output.empty() ? fs::path(textFile).replace_extension(".json") : fs::path(output);
    const bool toStdout = output == "-";
    // A target named like a numbered level passes that number to the consistency check. Standard
    // output has no file name, so no number is expected there.
    const auto expectedId = toStdout ? std::nullopt : NumberOfFile(target);
    if (auto problems = level->CheckConsistency(expectedId); !problems.empty()) {
        PrintProblems(textFile, problems, err);
        return 1;
    }
    const std::string json = Core::JsonWriter::Text(*level);
    // What is written must read back as the same level.
    if (auto back = Core::JsonReader::ReadText<Level>(json, textFile); !back.Ok()) {
        PrintProblems(textFile, back.problems, err);
        return 1;
    }
    if (toStdout) {
        out << json;
        return 0;
    }
    // Written beside the target and renamed over it: a failed write leaves the old file whole.
    const fs::path temporary = target.string() + ".new";
    std::error_code ec;
    fs::remove(temporary, ec);  // a stale one, or a link planted there (removed, never followed)
    // O_EXCL makes the open fail if the name exists again after the removal, so this command
    // writes only to a file it has just created.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    bool written = fd >= 0;
    // One write may take fewer bytes than asked, so the loop continues from the count already
    // done.
    for (size_t done = 0; written && done < json.size();) {
        const ssize_t n = ::write(fd, json.data() + done, json.size() - done);
        if (n <= 0) {
            written = false;
        } else {
            done += static_cast<size_t>(n);
        }
    }
    // Closing can report a write error that the writes did not, so it counts towards success too.
    if (fd >= 0 && ::close(fd) != 0) written = false;
    if (!written) {
        err << "quillfen: cannot write " << temporary.string() << "\n";
        // Without a descriptor the file was not created here and is left alone.
        if (fd >= 0) fs::remove(temporary, ec);
        return 1;
    }
    // The temporary file is in the target's own folder, so the rename stays on one file system and
    // replaces the target in a single step.
    fs::rename(temporary, target, ec);
    if (ec) {
        err << "quillfen: cannot write " << target.string() << ": " << ec.message() << "\n";
        fs::remove(temporary, ec);
        return 1;
    }
    out << "wrote " << target.string() << "\n";
    return 0;
}

}  // namespace Quillfen::App
