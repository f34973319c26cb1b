#include "app/Validate.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "core/data/JsonReader.h"
#include "game/common/data/GameConfiguration.h"
#include "game/common/data/Level.h"

namespace Quillfen::App {

namespace {

using Core::DataProblem;
using Core::JsonReader;
using Game::Common::GameConfiguration;
using Game::Common::Level;

std::optional<std::string> ReadFile(const std::string& file, std::string& why) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        why = "no such file";
        return std::nullopt;
    }
    if (std::filesystem::is_directory(file, ec)) {
        why = "is a folder, not a file";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
        why = "cannot be read";
        return std::nullopt;
    }
    return text.str();
}

bool IsConfiguration(const std::filesystem::path& file, const nlohmann::json& json) {
    if (file.filename() == "game_configuration.json") return true;
    return json.is_object() && (json.contains("maxLives") || json.contains("dailyBonus"));
}

// The level number a file's name stands for ("12.json" -> 12), if it is one.
std::optional<int> LevelNumber(const std::filesystem::path& file) {
    const std::string stem = file.stem().string();
    if (stem.empty() || stem.size() > 9) return std::nullopt;
    if (!std::all_of(stem.begin(), stem.end(), [](unsigned char c) { return std::isdigit(c); })) return std::nullopt;
    return std::stoi(stem);
}

// The game reads a cell without "$type" as a cell with no piece; in a file that is nearly
// always a slip, so the designer names the empty cell's kind.
void CheckCellKinds(const nlohmann::json& json, std::vector<DataProblem>& problems) {
    const auto tiles = json.find("tiles");
    if (tiles == json.end() || !tiles->is_array()) return;
    for (std::size_t i = 0; i < tiles->size(); ++i) {
        const auto& cell = (*tiles)[i];
        if (cell.is_object() && !cell.contains("$type")) {
            problems.push_back({"/tiles/" + std::to_string(i),
                                "no \"$type\": the cell would hold no piece; name its kind (for a cell with only "
                                "a layer: Quillfen.Game.Common.LevelTile)"});
        }
    }
}

struct Findings {
    std::vector<DataProblem> problems;
    std::vector<DataProblem> warnings;
};

Findings Check(const std::string& file, bool strict) {
    Findings found;
    std::string why;
    const auto text = ReadFile(file, why);
    if (!text) {
        found.problems.push_back({"", why});
        return found;
    }
    JsonReader parser(file);
    const auto json = parser.Parse(*text);
    if (!json) {
        found.problems = parser.TakeProblems();
        return found;
    }
    if (strict) found.warnings = JsonReader::DuplicateKeys(*text);
    std::vector<DataProblem>* unknownKeys = strict ? &found.warnings : nullptr;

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
    CheckCellKinds(*json, found.problems);
    for (auto& problem : level.value.CheckConsistency(LevelNumber(path))) found.problems.push_back(std::move(problem));
    if (strict && level.value.goals.empty())
        found.warnings.push_back({"/goals", "the level has no goals, so it is won at the first rest"});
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
        sound = false;
        for (const auto& problem : found.problems) out << problem.Describe(file) << '\n';
        for (const auto& warning : found.warnings) out << DataProblem{warning.path, "warning: " + warning.reason}.Describe(file) << '\n';
    }
    return sound ? 0 : 1;
}

}  // namespace Quillfen::App
