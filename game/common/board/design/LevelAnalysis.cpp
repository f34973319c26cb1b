/*
 * Examines a level record without playing it and lists what makes it impossible to win, as errors,
 * and what is merely doubtful, as warnings. AnalyseLevel checks the size of the grid and then runs
 * one Analysis, whose checks append to a shared list of findings. The cells that no refill reaches
 * are asked of GameBoard once, at the start, and several checks build on them. The layer count has
 * to run before the goals, which compare their amounts with its totals. The level itself is only
 * read.
 */
#include "game/common/board/design/LevelAnalysis.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <type_traits>

#include "game/common/board/GameBoard.h"
#include "game/common/data/LevelRecords.h"
#include "game/common/data/RecordTypes.h"

namespace Quillfen::Game::Common {

namespace {

using Core::DataProblem;

// The layer counters are arrays indexed by the value of ElementType, so every value of that enum
// must stay below this number.
constexpr std::size_t kElementKinds = 5;

std::size_t Index(ElementType element) { return static_cast<std::size_t>(element); }

// The casts in these helpers give null for a null cell, so a cell without a record is neither a
// hole nor a block, and CanHoldLink accepts it.
bool IsHole(const LevelTile* cell) { return dynamic_cast<const HoleTile*>(cell) != nullptr; }

const SpecialBlockTile* Block(const LevelTile* cell) { return dynamic_cast<const SpecialBlockTile*>(cell); }

bool IsUnbreakable(const LevelTile* cell) {
    const auto* block = Block(cell);
    return block && block->type == SpecialBlockType::Unbreakable;
}

// A cell a link can ever stand on.
bool CanHoldLink(const LevelTile* cell) { return !IsHole(cell) && !IsUnbreakable(cell); }

// A piece the player can tap at the start: a link or a special link.
bool StartsWithLink(const LevelTile* cell) {
    return dynamic_cast<const CandyTile*>(cell) || dynamic_cast<const SpecialCandyTile*>(cell);
}

// A piece that wears the layer under it when it is destroyed: all but collectables (which
// leave at the bottom) and unbreakable blocks.
bool StartsWithWearingPiece(const LevelTile* cell) {
    return StartsWithLink(cell) || (Block(cell) && !IsUnbreakable(cell));
}

// The goal's kind without its count: its class and every field but the one it counts, read
// through the goal's own field list. Two goals with the same kind ask for the same thing.
struct GoalKind {
    std::string text;
    template <class T>
    void operator()(std::string_view key, T& value) {
        // The counted fields are recognised by their key alone. A new goal class that counts under
        // another key would need it added here, or two such goals with different counts would pass
        // for different kinds.
        if (key == "amount" || key == "score" || key == "completed") return;
        if constexpr (std::is_enum_v<T>) {
            text += fmt::format(" {}={}", key, Core::EnumName(value));
        } else if constexpr (std::is_arithmetic_v<T>) {
            // Fields that are neither enums nor numbers add nothing to the text.
            text += fmt::format(" {}={}", key, value);
        }
    }
};
template <class... Types>
std::string KindOf(const Goal& goal, Core::RecordTypeList<Types...>) {
    GoalKind kind;
    auto visit = [&]<class T>(std::type_identity<T>) {
        if constexpr (std::is_base_of_v<Goal, T> && !std::is_abstract_v<T>) {
            // Compares the exact class, so a goal is not taken for a class it derives from. The
            // fold below stops at the first type that returns true.
            if (typeid(goal) != typeid(T)) return false;
            kind.text = std::string(T::kTypeName);
            // Fields() is one template for readers and writers; this visitor only reads.
            const_cast<T&>(static_cast<const T&>(goal)).Fields(kind);  // NOLINT(cppcoreguidelines-pro-type-const-cast)
            return true;
        }
        return false;
    };
    (visit(std::type_identity<Types>{}) || ...);
    // Empty if the goal's class is not in the list.
    return kind.text;
}

// Turns a flat index into text for a message: 29 on a board 9 wide is "(2, 3)".
std::string Cell(int index, int width) { return fmt::format("({}, {})", index % width, index / width); }

class Analysis {
public:
    // Keeps a reference to the level and bare pointers to its cells, so the level must outlive the
    // analysis. The index of a cell here is its index in level.tiles.
    explicit Analysis(const Level& level) : level_(level), w_(level.width) {
        for (const auto& cell : level.tiles) cells_.push_back(cell.get());
        for (int i : GameBoard::CellsRefillNeverReaches(level)) sealed_.insert(i);
    }

    LevelFindings Run() {
        Board();
        Layers();
        Goals();
        Colours();
        Stars();
        SealedCells();
        // Moves the findings out, so Run is good for one call.
        return std::move(found_);
    }

private:
    void Error(std::string path, std::string reason) { found_.errors.push_back({std::move(path), std::move(reason)}); }
    void Warning(std::string path, std::string reason) {
        found_.warnings.push_back({std::move(path), std::move(reason)});
    }
    // Null means off the board or a cell without a record; a caller that has to tell them apart
    // checks the bounds itself.
    const LevelTile* At(int x, int y) const {
        return x >= 0 && y >= 0 && x < w_ && y < level_.height ? cells_[static_cast<std::size_t>(x + y * w_)] : nullptr;
    }

    void Board() {
        if (std::none_of(cells_.begin(), cells_.end(), StartsWithLink)) {
            Error("/tiles",
                  "no cell starts with a link or a special link: with only empty cells, holes and blocks "
                  "there is nothing to tap, and the board never fills");
        }
        // Looks for one place where a match could lie. Trying three cells to the right and three
        // down from every cell covers all lines, since any line of three has a leftmost or topmost
        // cell to start from.
        bool line = false;
        for (int y = 0; y < level_.height && !line; ++y) {
            for (int x = 0; x < w_ && !line; ++x) {
                auto holds = [&](int dx, int dy) {
                    for (int k = 0; k < 3; ++k) {
                        const int cx = x + dx * k, cy = y + dy * k;
                        // Steps are never negative, so only the far edges are tested. That test
                        // must come before At, whose null for a place off the board would pass
                        // CanHoldLink.
                        if (cx >= w_ || cy >= level_.height || !CanHoldLink(At(cx, cy))) return false;
                    }
                    return true;
                };
                line = holds(1, 0) || holds(0, 1);
            }
        }
        if (!line) {
            Error("/tiles", fmt::format("no three cells in a row or a column can hold links on this {} x {} board, so "
                                        "no match can ever be made",
                                        w_, level_.height));
        }
    }

    // How many layers of each kind play can wear away: every coat where pieces keep coming;
    // where no refill reaches, no more than the pieces placed there, each wearing one coat.
    void Layers() {
        // Sealed cells are summed by column, because their coats share the few pieces placed
        // there.
        std::map<int, std::pair<std::array<int, kElementKinds>, int>> sealedColumns;  // column -> (coats, pieces)
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            const LevelTile* cell = cells_[i];
            if (!cell) continue;
            std::array<int, kElementKinds> coats{};
            switch (cell->elementType) {
                case ElementType::Syrup2:
                    // A double coat counts for both kinds: one Syrup2 cell and one Syrup1 cell
                    // give 1 layer of Syrup2 and 2 of Syrup1.
                    coats[Index(ElementType::Syrup2)] = coats[Index(ElementType::Syrup1)] = 1;
                    break;
                case ElementType::None:
                    break;
                default:
                    coats[Index(cell->elementType)] = 1;
            }
            // Counts every coat, even one nobody can wear away; wearable_ is the part that play
            // can reach. ElementGoal needs both to tell a missing layer from one out of reach.
            for (std::size_t k = 0; k < kElementKinds; ++k) placed_[k] += coats[k];
            if (!CanHoldLink(cell)) continue;  // a hole or an unbreakable block: no piece ever wears it
            if (!sealed_.contains(static_cast<int>(i))) {
                // Refills keep bringing pieces here, so all the coats count.
                for (std::size_t k = 0; k < kElementKinds; ++k) wearable_[k] += coats[k];
                continue;
            }
            auto& [columnCoats, pieces] = sealedColumns[static_cast<int>(i) % w_];
            for (std::size_t k = 0; k < kElementKinds; ++k) columnCoats[k] += coats[k];
            // Collectables and empty cells bring no piece that could wear a coat, so they do not
            // raise the limit.
            if (StartsWithWearingPiece(cell)) ++pieces;
        }
        for (const auto& [column, sealed] : sealedColumns)
            for (std::size_t k = 0; k < kElementKinds; ++k) wearable_[k] += std::min(sealed.first[k], sealed.second);
    }

    int Count(SpecialBlockType type) const {
        return static_cast<int>(std::count_if(cells_.begin(), cells_.end(), [type](const LevelTile* cell) {
            const auto* block = Block(cell);
            return block && block->type == type;
        }));
    }

    // Reports on each goal in turn, after adding up what the board already holds. A goal can get
    // two findings, one for repeating an earlier goal and one for its own amount.
    void Goals() {
        std::map<std::string, std::size_t> kinds;
        // Starts from what the goals ask for and loses one for each such collectable on the board:
        // a goal of 4 with 3 placed leaves 1 to drop in. At 0 or below the board holds enough.
        std::map<CollectableType, int> owed;
        for (const auto& goal : level_.goals)
            if (const auto* g = dynamic_cast<const CollectCollectableGoal*>(goal.get()))
                owed[g->collectableType] += g->amount;
        for (const LevelTile* cell : cells_)
            if (const auto* c = dynamic_cast<const CollectableTile*>(cell); c && owed.contains(c->type))
                --owed[c->type];
        // One cell that can hold a link and is not sealed is enough for refills to come.
        bool anyRefill = false;
        for (std::size_t i = 0; i < cells_.size(); ++i)
            anyRefill = anyRefill || (CanHoldLink(cells_[i]) && !sealed_.contains(static_cast<int>(i)));

        for (std::size_t i = 0; i < level_.goals.size(); ++i) {
            const Goal* goal = level_.goals[i].get();
            if (!goal) continue;
            const std::string at = fmt::format("/goals/{}", i);
            // The map keeps the index of the first goal of a kind, so a third equal goal is
            // reported against the first and not the second.
            const auto [first, fresh] = kinds.try_emplace(KindOf(*goal, DataRecordTypes{}), i);
            if (!fresh) {
                Warning(at, fmt::format("asks for the same as /goals/{} ({} and {}); the larger one decides",
                                        first->second, level_.goals[first->second]->ToString(), goal->ToString()));
            }
            // At most one of these branches applies to a goal. An element or block goal that asks
            // for 0 matches none of them and gets no finding.
            if (const auto* g = dynamic_cast<const ReachScoreGoal*>(goal); g && g->score > kMostPoints) {
                Error(at + "/score",
                      fmt::format("is {}; no game comes near that many points (a goal asks for at most {})", g->score,
                                  kMostPoints));
            } else if (const auto* e = dynamic_cast<const CollectElementGoal*>(goal); e && e->amount > 0) {
                ElementGoal(at, *e);
            } else if (const auto* b = dynamic_cast<const CollectSpecialBlockGoal*>(goal); b && b->amount > 0) {
                BlockGoal(at, *b);
            } else if (const auto* c = dynamic_cast<const CollectCollectableGoal*>(goal);
                       c && owed[c->collectableType] > 0) {
                const int stillOwed = owed[c->collectableType];
                const std::string_view name = Core::EnumName(c->collectableType);
                if (!anyRefill) {
                    Error(at + "/amount", fmt::format("{} more {} than the board holds must drop in, but no refill "
                                                      "ever reaches the board",
                                                      stillOwed, name));
                } else if (level_.collectableChance == 0) {
                    // Only a warning, because the drop can still happen: CreateTile draws from 0
                    // to 99 and accepts a draw up to the chance, so with 0 the draw 0 still
                    // passes.
                    Warning(at + "/amount",
                            fmt::format("{} more {} than the board holds must drop in, and with collectableChance 0 "
                                        "one drops only one refill in a hundred",
                                        stillOwed, name));
                }
                // A later goal for the same collectable then finds nothing owed.
                owed[c->collectableType] = 0;  // said once for the kind
            } else if (dynamic_cast<const DestroyAllChocolateGoal*>(goal) && Count(SpecialBlockType::Chocolate) == 0) {
                Warning(at, "no padlock on the board, so the goal is met at the first match");
            }
        }
    }

    void ElementGoal(const std::string& at, const CollectElementGoal& goal) {
        const std::string_view name = Core::EnumName(goal.elementType);
        // Layers never counts None, so without this check the goal would get the less fitting
        // message about missing layers.
        if (goal.elementType == ElementType::None) {
            Error(at + "/elementType", "None is no layer: nothing ever counts towards this goal");
            return;
        }
        // With 10 layers placed and 8 in reach, a goal of 9 is an error even though the board
        // seems to hold enough. The wearable total is an upper bound, as each kind is limited on
        // its own, so an amount above it is surely out of reach.
        const int placed = placed_[Index(goal.elementType)], wearable = wearable_[Index(goal.elementType)];
        if (placed == 0) {
            Error(at, fmt::format("no cell has a layer of {}{}, and layers never appear in play", name,
                                  goal.elementType == ElementType::Syrup1 ? " (nor of Syrup2)" : ""));
        } else if (goal.amount > wearable) {
            Error(at + "/amount",
                  fmt::format("is {}, but play can wear away at most {} {} layers (the board has {}{}; layers never "
                              "appear in play)",
                              goal.amount, wearable, name, placed,
                              wearable < placed ? ", some where no piece comes or under no refill" : ""));
        }
    }

    // What is an error depends on whether the block can multiply in play.
    void BlockGoal(const std::string& at, const CollectSpecialBlockGoal& goal) {
        const int placed = Count(goal.specialBlockType);
        switch (goal.specialBlockType) {
            case SpecialBlockType::Unbreakable:
                Error(at + "/specialBlockType", "nothing ever breaks an unbreakable block");
                break;
            // Padlocks spread, so one is enough to start from, and an amount above those placed
            // gets no finding.
            case SpecialBlockType::Chocolate:
                if (placed == 0) Error(at, "no padlock on the board, and padlocks only spread from one already there");
                break;
            case SpecialBlockType::Marshmallow:
                if (placed == 0) {
                    Error(at, "no marshmallow on the board, and none appear in play");
                } else if (goal.amount > placed) {
                    // A shortfall is only warned about here, while a board without a single
                    // marshmallow is an error.
                    Warning(at + "/amount",
                            fmt::format("is {}, but the board has only {} marshmallow{} and none appear "
                                        "in play",
                                        goal.amount, placed, placed == 1 ? "" : "s"));
                }
                break;
        }
    }

    void Colours() {
        // An empty list gets no finding here; one or two colours do.
        if (!level_.availableColors.empty() && level_.availableColors.size() < 3) {
            Warning("/availableColors",
                    fmt::format("has {} colour{}; with fewer than three nearly every link lines "
                                "up, and the level plays itself",
                                level_.availableColors.size(), level_.availableColors.size() == 1 ? "" : "s"));
        }
    }

    void Stars() {
        const std::pair<const char*, int> stars[] = {
            {"/score1", level_.score1}, {"/score2", level_.score2}, {"/score3", level_.score3}};
        // Beyond the same limit a score goal is an error, but here only a star is lost, hence a
        // warning.
        for (const auto& [path, score] : stars)
            if (score > kMostPoints)
                Warning(path,
                        fmt::format("is {}; no game comes near that many points, so the star is never won", score));
    }

    void SealedCells() {
        // One line for each column's run of cells under its unbreakable block.
        std::map<int, std::vector<int>> columns;
        // The set runs in ascending order, so each column's list goes from top to bottom: front()
        // is its highest cell and back() its lowest.
        for (int i : sealed_) columns[i % w_].push_back(i);
        for (const auto& [x, cells] : columns) {
            const int top = cells.front() / w_;
            // Climbs from just above the highest sealed cell to the block that closes the column,
            // past any holes between them. The message relies on such a block being there.
            int block = top - 1;
            while (block >= 0 && !IsUnbreakable(At(x, block))) --block;
            // Ends in the middle of a sentence on purpose: the two messages below complete it with
            // "it" or "them".
            const std::string where =
                fmt::format("under the unbreakable block at {}: no refill ever reaches", Cell(x + block * w_, w_));
            if (cells.size() == 1) {
                Warning(fmt::format("/tiles/{}", cells.front()),
                        fmt::format("cell {} lies {} it, so once its piece is gone it stays empty for good",
                                    Cell(cells.front(), w_), where));
            } else {
                // One warning covers the whole column, and its path points at the highest cell.
                Warning(fmt::format("/tiles/{}", cells.front()),
                        fmt::format("the {} cells from {} to {} lie {} them, so once their pieces are gone they stay "
                                    "empty for good",
                                    cells.size(), Cell(cells.front(), w_), Cell(cells.back(), w_), where));
            }
        }
    }

    const Level& level_;
    int w_;
    std::vector<const LevelTile*> cells_;
    // Must stay ordered: SealedCells takes the first and last cell of a column from this order.
    std::set<int> sealed_;
    // Both are zero until Layers has run.
    std::array<int, kElementKinds> placed_{}, wearable_{};
    LevelFindings found_;
};

}  // namespace

// A grid that does not fit its stated size gives no findings at all, so an empty result does not
// mean that the level was examined. The check also protects what follows: the width is used as a
// divisor and cells are indexed by x + y * width. The product is taken in size_t so that large
// sizes do not overflow int.
LevelFindings AnalyseLevel(const Level& level) {
    if (level.width < 1 || level.height < 1 ||
        level.tiles.size() != static_cast<std::size_t>(level.width) * static_cast<std::size_t>(level.height))
        return {};
    return Analysis(level).Run();
}

}  // namespace Quillfen::Game::Common
