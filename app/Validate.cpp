#include "app/Validate.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include "core/data/JsonReader.h"
#include "engine/services/TextFile.h"
#include "game/common/board/design/LevelAnalysis.h"
#include "game/common/data/GameConfiguration.h"
#include "game/common/data/Level.h"

namespace Quillfen::App {

namespace {

using Core::DataProblem;
using Core::JsonReader;
using Game::Common::GameConfiguration;
using Game::Common::Level;

bool IsConfiguration(const std::filesystem::path& file, const nlohmann::json& json) {
    if (file.filename() == "game_configuration.json") return true;
    return json.is_object() && (json.contains("maxLives") || json.contains("dailyBonus"));
}

// The level number a file's name stands for ("12.json" -> 12), if it is one.
std::optional<int> LevelNumber(const std::filesystem::path& file) {
    const std::string stem = file.stem().string();
    // Nine digits at most keep stoi within an int: 999999999 fits, 9999999999 would throw. A name
    // refused here gives no number to hold the level against.
    if (stem.empty() || stem.size() > 9) return std::nullopt;
    if (!std::all_of(stem.begin(), stem.end(), [](unsigned char c) { return std::isdigit(c); })) return std::nullopt;
    return std::stoi(stem);
}

// A cell without "$type" is a plain LevelTile: its layer and no piece, as the format has it.
// A designer who meant a link forgot its kind, so a strict check names such cells.
void NoteUntypedCells(const nlohmann::json& json, std::vector<DataProblem>& warnings) {
    const auto tiles = json.find("tiles");
    if (tiles == json.end() || !tiles->is_array()) return;
    for (std::size_t i = 0; i < tiles->size(); ++i) {
        const auto& cell = (*tiles)[i];
        if (cell.is_object() && !cell.contains("$type")) {
            warnings.push_back({"/tiles/" + std::to_string(i),
                                "no \"$type\": read as a plain Quillfen.Game.Common.LevelTile, which holds no piece"});
        }
    }
}

// A file is sound when both lists are empty; warnings are filled only with strict.
struct Findings {
    std::vector<DataProblem> problems;
    std::vector<DataProblem> warnings;
};

Findings Check(const std::string& file, bool strict) {
    Findings found;
    const Engine::TextFileRead read = Engine::ReadTextFile(file);
    if (!read.text) {
        found.problems.push_back({"", read.error});
        return found;
    }
    const std::string& text = *read.text;
    JsonReader parser(file);
    const auto json = parser.Parse(text);
    if (!json) {
        found.problems = parser.TakeProblems();
        return found;
    }
    found.warnings = JsonReader::DuplicateKeys(text);
    std::vector<DataProblem>* unknownKeys = &found.warnings;

    const std::filesystem::path path(file);
    if (IsConfiguration(path, *json)) {
        auto config = JsonReader::ReadJson<GameConfiguration>(*json, file, unknownKeys);
        found.problems = config.Ok() ? config.value.CheckConsistency() : std::move(config.problems);
        return found;
    }
    auto level = JsonReader::ReadJson<Level>(*json, file, unknownKeys);
    // The record is only trustworthy once it reads cleanly; checking a half-read level would
    // repeat the reader's complaints in other words.
    if (!level.Ok()) {
        found.problems = std::move(level.problems);
        return found;
    }
    if (strict) NoteUntypedCells(*json, found.warnings);
    for (auto& problem : level.value.CheckConsistency(LevelNumber(path))) found.problems.push_back(std::move(problem));
    if (level.value.goals.empty())
        found.warnings.push_back({"/goals", "the level has no goals, so it is won at the first rest"});
    // What can be won is worth asking only of a level the board could be built from.
    if (found.problems.empty()) {
        Game::Common::LevelFindings findings = Game::Common::AnalyseLevel(level.value);
        for (auto& error : findings.errors) found.problems.push_back(std::move(error));
        for (auto& warning : findings.warnings) found.warnings.push_back(std::move(warning));
    }
    return found;
}

}  // namespace

int RunValidate(const std::vector<std::string>& files, std::ostream& out, bool strict) {
    if (files.empty()) {
        out << "validate: no files given\n";
        return 1;
    }
    bool sound = true;
    for (const auto& file : files) {
        const Findings found = Check(file, strict);
        if (found.problems.empty() && found.warnings.empty()) {
            out << file << ": ok\n";
            continue;
        }
        if (!found.problems.empty() || strict) sound = false;
        for (const auto& problem : found.problems) out << problem.Describe(file) << '\n';
        for (const auto& warning : found.warnings)
            out << DataProblem{warning.path, "warning: " + warning.reason}.Describe(file) << '\n';
    }
    return sound ? 0 : 1;
}

}  // namespace Quillfen::App
