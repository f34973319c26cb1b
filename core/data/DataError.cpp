#include "core/data/DataError.h"

#include <fmt/format.h>

namespace Quillfen::Core {

namespace {

// A broken file can hold thousands of problems; the message keeps the first ones readable
// and the full list stays in Problems().
constexpr std::size_t kMessageLines = 20;

std::string Message(const std::string& file, const std::vector<DataProblem>& problems) {
    if (problems.empty()) return fmt::format("{}: cannot be read", file);
    std::string text;
    const std::size_t shown = std::min(problems.size(), kMessageLines);
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0) text += '\n';
        text += problems[i].Describe(file);
    }
    if (problems.size() > shown) text += fmt::format("\n{}: ... and {} more", file, problems.size() - shown);
    return text;
}

}  // namespace

std::string DataProblem::Describe(const std::string& file) const {
    if (path.empty()) return fmt::format("{}: {}", file, reason);
    return fmt::format("{}: {}: {}", file, path, reason);
}

DataError::DataError(std::string file, std::vector<DataProblem> problems)
    : std::runtime_error(Message(file, problems)), file_(std::move(file)), problems_(std::move(problems)) {}

}  // namespace Quillfen::Core
