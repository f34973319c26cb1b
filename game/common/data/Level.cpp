/*
 * Checks a parsed level for the faults that the JSON reader cannot see, and loads level text from
 * outside the assets. CheckConsistency walks the fields in turn and gathers each fault under its
 * JSON path instead of stopping at the first, so a designer sees them together. FromFileText
 * parses first, then runs that check, and turns problems from either stage into one
 * Core::DataError.
 */
#include "game/common/data/Level.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/data/DataError.h"
#include "core/data/JsonReader.h"
#include "game/common/data/LevelRecords.h"

namespace Quillfen::Game::Common {

namespace {

// Whether a link can ever stand on this cell: everything but a hole and an unbreakable block.
bool CanHoldLink(const LevelTile* cell) {
    // A null cell fails both casts and so counts as able to hold a link, which fits the rule that
    // null is a cell with nothing on it.
    if (dynamic_cast<const HoleTile*>(cell)) return false;
    const auto* block = dynamic_cast<const SpecialBlockTile*>(cell);
    return !block || block->type != SpecialBlockType::Unbreakable;
}

// The field of a goal that counts something, with its name; nothing for a goal that counts nothing.
const int* GoalCount(const Goal& goal, const char*& field) {
    // The name is set before the casts that need it, so it is meaningful only when the returned
    // pointer is not null; a goal without a count still leaves "score" behind.
    field = "amount";
    if (const auto* g = dynamic_cast<const CollectCandyGoal*>(&goal)) return &g->amount;
    if (const auto* g = dynamic_cast<const CollectElementGoal*>(&goal)) return &g->amount;
    if (const auto* g = dynamic_cast<const CollectSpecialBlockGoal*>(&goal)) return &g->amount;
    if (const auto* g = dynamic_cast<const CollectCollectableGoal*>(&goal)) return &g->amount;
    field = "score";
    if (const auto* g = dynamic_cast<const ReachScoreGoal*>(&goal)) return &g->score;
    return nullptr;
}

}  // namespace

// Leaves the level untouched and returns an empty list when nothing is wrong. With no expectedId
// the id is not compared with anything.
std::vector<Core::DataProblem> Level::CheckConsistency(std::optional<int> expectedId) const {
    std::vector<Core::DataProblem> problems;
    auto add = [&](std::string path, std::string reason) { problems.push_back({std::move(path), std::move(reason)}); };

    if (expectedId && id != *expectedId) add("/id", fmt::format("is {}, but the file is level {}", id, *expectedId));
    if (width < 1) add("/width", fmt::format("is {}; a board needs at least one column", width));
    if (height < 1) add("/height", fmt::format("is {}; a board needs at least one row", height));
    if (width > kMaxColumns)
        add("/width", fmt::format("is {}; the screen shows at most {} columns", width, kMaxColumns));
    if (height > kMaxRows) add("/height", fmt::format("is {}; the screen shows at most {} rows", height, kMaxRows));
    // Multiplied as long long because the size may already be out of range here: 100000 x 100000
    // would overflow an int. The count is compared only when both sides are at least 1, since
    // otherwise the size itself is the fault.
    const long long cells = static_cast<long long>(width) * height;
    if (width >= 1 && height >= 1 && static_cast<long long>(tiles.size()) != cells) {
        add("/tiles",
            fmt::format("holds {} cells, but width x height is {} x {} = {}", tiles.size(), width, height, cells));
    }
    // none_of is true for an empty list, so without the emptiness test a level with no cells would
    // get this message too.
    if (!tiles.empty() && std::none_of(tiles.begin(), tiles.end(), [](const auto& t) { return CanHoldLink(t.get()); }))
        add("/tiles", "no cell can ever hold a link: every cell is a hole or an unbreakable block");
    // limitType only picks the word in the message; the rule is the same for moves and seconds.
    if (limit <= 0) {
        add("/limit", fmt::format("is {}; a level needs at least one {}", limit,
                                  limitType == LimitType::Time ? "second" : "move"));
    }
    for (std::size_t i = 0; i < goals.size(); ++i) {
        const Goal* goal = goals[i].get();
        if (!goal) {
            add(fmt::format("/goals/{}", i), "a goal cannot be null");
            continue;
        }
        const char* field = "";
        // The pointer is tested before it is read, because a goal that counts nothing yields null.
        // An amount of 0 passes.
        if (const int* count = GoalCount(*goal, field); count && *count < 0)
            add(fmt::format("/goals/{}/{}", i, field), fmt::format("is {}; it cannot be negative", *count));
        if (const auto* g = dynamic_cast<const CollectCandyGoal*>(goal);
            g && std::find(availableColors.begin(), availableColors.end(), g->candyType) == availableColors.end()) {
            add(fmt::format("/goals/{}/candyType", i),
                fmt::format("{} is not in availableColors, so no {} link ever drops", Core::EnumName(g->candyType),
                            Core::EnumName(g->candyType)));
        }
    }
    if (availableColors.empty()) add("/availableColors", "needs at least one colour");
    for (std::size_t i = 0; i < availableColors.size(); ++i) {
        // find returns the earliest match, so a colour is a repeat when that match is not its own
        // position. In the list A, B, A, index 2 finds index 0 and is reported; index 0 finds
        // itself and is not.
        const auto first = std::find(availableColors.begin(), availableColors.end(), availableColors[i]);
        if (first != availableColors.begin() + static_cast<std::ptrdiff_t>(i)) {
            add(fmt::format("/availableColors/{}", i),
                fmt::format("{} is listed twice (first at /availableColors/{})", Core::EnumName(availableColors[i]),
                            first - availableColors.begin()));
        }
    }
    if (collectableChance < 0 || collectableChance > 100)
        add("/collectableChance", fmt::format("is {}; a chance is a percentage from 0 to 100", collectableChance));

    std::string missing;
    // Only the presence of the key counts: a booster mapped to false is still named. The names are
    // gathered first so that one problem lists them all.
    for (const auto& booster : Core::DescriptionOf<BoosterType>().values) {
        if (!availableBoosters.contains(static_cast<BoosterType>(booster.number))) {
            if (!missing.empty()) missing += ", ";
            missing += booster.name;
        }
    }
    if (!missing.empty()) add("/availableBoosters", fmt::format("must name all four boosters; missing {}", missing));

    // Equal neighbours pass, so 100, 100, 200 is in order while 100, 90, 200 is reported at
    // /score2.
    if (score1 > score2) add("/score2", fmt::format("is {}, below score1 ({})", score2, score1));
    if (score2 > score3) add("/score3", fmt::format("is {}, below score2 ({})", score3, score2));
    if (score3 <= 0) add("/score3", fmt::format("is {}; the three-star score must be above 0", score3));
    return problems;
}

std::unique_ptr<Level> Level::FromFileText(const std::string& file, std::string_view text) {
    auto result = Core::JsonReader::ReadText<Level>(text, file);
    if (!result.Ok()) throw Core::DataError(file, std::move(result.problems));
    // Runs only after a clean parse, so the rules see a fully read level. The text carries no
    // level number to compare, hence nullopt.
    if (auto problems = result.value.CheckConsistency(std::nullopt); !problems.empty())
        throw Core::DataError(file, std::move(problems));
    return std::make_unique<Level>(std::move(result.value));
}

}  // namespace Quillfen::Game::Common
