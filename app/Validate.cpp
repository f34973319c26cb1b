#include "app/Validate.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "core/JsonReader.h"
#include "game/common/data/GameConfiguration.h"
#include "game/common/data/Level.h"

namespace Quillfen::App {

namespace {

using Core::DataProblem;
using Core::JsonReader;
using Game::Common::GameConfiguration;
using Game::Common::Level;

std::optional<std::string> ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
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

std::vector<DataProblem> Check(const std::string& file) {
    const auto text = ReadFile(file);
    if (!text) return {{"", "cannot be read"}};
    JsonReader parser(file);
    const auto json = parser.Parse(*text);
    if (!json) return parser.TakeProblems();

    const std::filesystem::path path(file);
    if (IsConfiguration(path, *json)) return JsonReader::ReadJson<GameConfiguration>(*json, file).problems;

    auto level = JsonReader::ReadJson<Level>(*json, file);
    // The record is only trustworthy once it reads cleanly; checking a half-read level would
    // repeat the reader's complaints in other words.
    if (!level.Ok()) return std::move(level.problems);
    return level.value.CheckConsistency(LevelNumber(path));
}

}  // namespace

int RunValidate(const std::vector<std::string>& files, std::ostream& out) {
    if (files.empty()) {
        out << "validate: no files given\n";
        return 1;
    }
    bool sound = true;
    for (const auto& file : files) {
        const auto problems = Check(file);
        if (problems.empty()) {
            out << file << ": ok\n";
            continue;
        }
        sound = false;
        for (const auto& problem : problems) out << problem.Describe(file) << '\n';
    }
    return sound ? 0 : 1;
}

}  // namespace Quillfen::App
