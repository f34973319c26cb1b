#pragma once
#include <string>

#include "core/data/DataError.h"
#include "core/data/JsonReader.h"
#include "engine/services/Assets.h"

namespace Quillfen::Core {

// The one way the game reads its data files (levels, the configuration).
class FileUtils {
public:
    // Reads the text asset at path ("Levels/3", "game_configuration") as a T made by its
    // constructor. Throws DataError naming the file, and the path and reason of every problem,
    // when the asset is missing or anything in it does not read cleanly, and -- for a record
    // with a CheckConsistency() of its own -- when that finds anything. Nothing is cached:
    // every call returns a fresh, independent record.
    template <DataRecord T>
    static T LoadJsonFile(const Engine::Assets& assets, const std::string& path) {
        const std::string file = FileName(assets, path);
        std::string why;
        const auto text = assets.ReadText(path, &why);
        if (!text) throw DataError(file, {{"", why}});
        ReadResult<T> result = JsonReader::ReadText<T>(*text, file);
        if (!result.Ok()) throw DataError(file, std::move(result.problems));
        if constexpr (requires(const T& record) { record.CheckConsistency(); }) {
            if (auto problems = result.value.CheckConsistency(); !problems.empty())
                throw DataError(file, std::move(problems));
        }
        return std::move(result.value);
    }

    // True when a text asset exists at path; nothing is read.
    static bool FileExists(const Engine::Assets& assets, const std::string& path);

    // The name errors give a data file: its file name under the asset root ("Levels/3.json"),
    // or the asset path itself when there is no such file.
    static std::string FileName(const Engine::Assets& assets, const std::string& path);
};

}  // namespace Quillfen::Core
