#include "game/common/data/Level.h"

#include <fmt/format.h>

namespace Quillfen::Game::Common {

std::vector<Core::DataProblem> Level::CheckConsistency(std::optional<int> expectedId) const {
    std::vector<Core::DataProblem> problems;
    auto add = [&](std::string path, std::string reason) { problems.push_back({std::move(path), std::move(reason)}); };

    if (expectedId && id != *expectedId) add("/id", fmt::format("is {}, but the file is level {}", id, *expectedId));
    if (width < 1) add("/width", fmt::format("is {}; a board needs at least one column", width));
    if (height < 1) add("/height", fmt::format("is {}; a board needs at least one row", height));
    const long long cells = static_cast<long long>(width) * height;
    if (width >= 1 && height >= 1 && static_cast<long long>(tiles.size()) != cells) {
        add("/tiles", fmt::format("holds {} cells, but width x height is {} x {} = {}", tiles.size(), width, height,
                                  cells));
    }
    for (std::size_t i = 0; i < goals.size(); ++i) {
        if (!goals[i]) add(fmt::format("/goals/{}", i), "a goal cannot be null");
    }
    if (availableColors.empty()) add("/availableColors", "needs at least one colour");

    std::string missing;
    for (const auto& booster : Core::DescriptionOf<BoosterType>().values) {
        if (!availableBoosters.contains(static_cast<BoosterType>(booster.number))) {
            if (!missing.empty()) missing += ", ";
            missing += booster.name;
        }
    }
    if (!missing.empty()) add("/availableBoosters", fmt::format("must name all four boosters; missing {}", missing));

    if (score1 > score2) add("/score2", fmt::format("is {}, below score1 ({})", score2, score1));
    if (score2 > score3) add("/score3", fmt::format("is {}, below score2 ({})", score3, score2));
    if (score3 <= 0) add("/score3", fmt::format("is {}; the three-star score must be above 0", score3));
    return problems;
}

}  // namespace Quillfen::Game::Common
