/*
 * Decides which feature cards a level opens with and whether the guided lesson plays. Uses holds
 * the test for each feature, FeaturesOf runs it over the card table, and CardsFor drops from that
 * list what was already shown or what an earlier level brings. MarkShown, MarkLessonDone and
 * ForgetLesson write the preferences that CardsFor and LessonWanted read on a later opening. Those
 * two offer nothing while the context's switch is off or it has no preferences, so Enable has to
 * run first.
 */
#include "game/popups/tutorial/Teaching.h"

#include <algorithm>

#include "core/data/DataError.h"
#include "core/data/FileUtils.h"
#include "core/data/PreferenceKeys.h"
#include "engine/i18n/Translate.h"
#include "engine/scene/Context.h"
#include "game/common/data/LevelRecords.h"

namespace Quillfen::Game::Popups::Teaching {

using namespace Engine;
using namespace Common;

namespace {

// The switch of one context: present and on only where the game is played.
class TeachingSwitch final : public EngineSystem {
public:
    bool on = false;
};

// Honey, ice, syrup and the block features count when the board has them or a goal asks for them,
// so a goal alone is enough even with no such tile on the starting board.
bool Uses(const Level& level, Feature feature) {
    // Null entries in the tile list are skipped, as null goals are below, so the tests can take
    // references.
    auto anyTile = [&](auto&& test) {
        return std::any_of(level.tiles.begin(), level.tiles.end(), [&](const auto& t) { return t && test(*t); });
    };
    auto anyGoal = [&](auto&& test) {
        return std::any_of(level.goals.begin(), level.goals.end(), [&](const auto& g) { return g && test(*g); });
    };
    auto element = [&](std::initializer_list<ElementType> kinds) {
        auto has = [&](ElementType e) { return std::find(kinds.begin(), kinds.end(), e) != kinds.end(); };
        return anyTile([&](const LevelTile& t) { return has(t.elementType); }) || anyGoal([&](const Goal& g) {
                   // The cast gives null for other kinds of goal, which then do not match.
                   const auto* c = dynamic_cast<const CollectElementGoal*>(&g);
                   return c && has(c->elementType);
               });
    };
    auto block = [&](SpecialBlockType kind) {
        return anyTile([&](const LevelTile& t) {
                   const auto* b = dynamic_cast<const SpecialBlockTile*>(&t);
                   return b && b->type == kind;
               }) ||
               anyGoal([&](const Goal& g) {
                   const auto* c = dynamic_cast<const CollectSpecialBlockGoal*>(&g);
                   // Padlocks are stored in the level as Chocolate. The destroy-all goal is a
                   // class of its own, so it is matched separately, and for that kind alone.
                   return (c && c->specialBlockType == kind) ||
                          (kind == SpecialBlockType::Chocolate && dynamic_cast<const DestroyAllChocolateGoal*>(&g));
               });
    };
    auto booster = [&](BoosterType kind) {
        const auto it = level.availableBoosters.find(kind);
        // A booster listed with false counts as not available, just like one not listed.
        return it != level.availableBoosters.end() && it->second;
    };
    switch (feature) {
        case Feature::Specials:
            return level.awardSpecialCandies ||
                   anyTile([](const LevelTile& t) { return dynamic_cast<const SpecialCandyTile*>(&t) != nullptr; });
        case Feature::Honey:
            return element({ElementType::Honey});
        case Feature::Ice:
            return element({ElementType::Ice});
        case Feature::Syrup:
            return element({ElementType::Syrup1, ElementType::Syrup2});
        case Feature::Padlocks:
            return block(SpecialBlockType::Chocolate);
        case Feature::Marshmallows:
            return block(SpecialBlockType::Marshmallow);
        case Feature::Unbreakable:
            return block(SpecialBlockType::Unbreakable);
        case Feature::Collectables:
            // A chance above zero is enough, even if neither the starting board nor a goal holds a
            // collectable.
            return level.collectableChance > 0 ||
                   anyTile([](const LevelTile& t) { return dynamic_cast<const CollectableTile*>(&t) != nullptr; }) ||
                   anyGoal([](const Goal& g) { return dynamic_cast<const CollectCollectableGoal*>(&g) != nullptr; });
        case Feature::TimeLimit:
            return level.limitType == LimitType::Time;
        case Feature::BoltCutter:
            return booster(BoosterType::Lollipop);
        case Feature::Bomb:
            return booster(BoosterType::Bomb);
        case Feature::Switch:
            return booster(BoosterType::Switch);
        case Feature::ColorBomb:
            return booster(BoosterType::ColorBomb);
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler's enum
    // warning can point to a new Feature left without a case.
    return false;
}

}  // namespace

const std::vector<Card>& Cards() {
    // FeaturesOf walks this table, so the row order is the card order, and a feature without a row
    // would never be offered.
    static const std::vector<Card> cards = {
        {Feature::Specials, "card_specials", "Striped_Red_H", N_("Special links"),
         N_("Tap a special link to fire it: a striped link clears its row, a wrapped link the links around it.")},
        {Feature::Honey, "card_honey", "Honey", N_("Honey"),
         N_("Honey lies under the links: make a line on top of it to clear it.")},
        {Feature::Ice, "card_ice", "Ice", N_("Ice"),
         N_("A link in ice cannot turn: make a line through it to break the ice.")},
        {Feature::Syrup, "card_syrup", "Syrup2", N_("Syrup"),
         N_("Syrup comes in one or two coats, and each line on top of it clears one coat.")},
        {Feature::Padlocks, "card_padlocks", "Padlock", N_("Padlocks"),
         N_("Padlocks spread when you leave them alone, so make lines next to them to break them.")},
        {Feature::Marshmallows, "card_marshmallows", "Marshmallow", N_("Marshmallows"),
         N_("Marshmallows block the board until you make a line next to them.")},
        {Feature::Unbreakable, "card_unbreakable", "Unbreakable", N_("Stone blocks"),
         N_("Nothing breaks a stone block, so play around it.")},
        {Feature::Collectables, "card_collectables", "Cherry", N_("Fruit"),
         N_("Clear the links under the fruit and collect it when it reaches the bottom row.")},
        {Feature::TimeLimit, "card_time_limit", "Icon_Clock", N_("Against the clock"),
         N_("This level has a clock instead of moves: reach the goals before the time runs out.")},
        {Feature::BoltCutter, "card_bolt_cutter", "Booster_Lollipop", N_("Bolt cutter"),
         N_("Tap the bolt cutter under the board, then any link or blocker to break it.")},
        {Feature::Bomb, "card_bomb", "Booster_Bomb", N_("Bomb"),
         N_("Tap the bomb under the board, then a link: everything around it blows up.")},
        {Feature::Switch, "card_switch", "Booster_Switch", N_("Switch"),
         N_("Tap the switch under the board, then two links side by side to swap them.")},
        {Feature::ColorBomb, "card_color_bomb", "Booster_ColorBomb", N_("Colour bomb"),
         N_("Tap the colour bomb under the board, then a link: it becomes a colour bomb you can fire.")},
    };
    return cards;
}

const Card& CardOf(Feature feature) {
    for (const Card& c : Cards())
        if (c.feature == feature) return c;
    // Each Feature has a row in the table, so this only keeps the returned reference valid for a
    // value outside the enum.
    return Cards().front();
}

bool Enabled(const Context& ctx) {
    const auto* s = ctx.GetSystem<TeachingSwitch>();
    return s && s->on;
}

void Enable(Context& ctx, bool on) {
    auto* s = ctx.GetSystem<TeachingSwitch>();
    if (!s) {
        auto made = std::make_unique<TeachingSwitch>();
        // The raw pointer is taken before the move: ownership passes to the context and made is
        // null afterwards, while the switch still has to be set below.
        s = made.get();
        ctx.AddSystem(std::move(made));
    }
    s->on = on;
}

std::vector<Feature> FeaturesOf(const Level& level) {
    std::vector<Feature> out;
    for (const Card& c : Cards())
        if (Uses(level, c.feature)) out.push_back(c.feature);
    return out;
}

// With ice on level 2 and honey and ice on level 3, level 3 opens with the honey card alone, even
// if the ice card was never shown.
std::vector<Feature> CardsFor(const Context& ctx, const Level& level) {
    if (!Enabled(ctx) || !ctx.prefs || level.id <= kLessonLevel) return {};
    std::vector<Feature> left = FeaturesOf(level);
    // Shown cards go first: once nothing is left, the loop below ends without reading a level
    // file.
    std::erase_if(left, [&](Feature f) { return ctx.prefs->GetInt(CardOf(f).key) == 1; });
    // A feature an earlier level (after the lesson) brought has its card there.
    for (int n = kLessonLevel + 1; n < level.id && !left.empty(); ++n) {
        // Level 5 reads at most levels 2, 3 and 4, and stops sooner when an earlier level has used
        // up the list.
        const std::string path = "Levels/" + std::to_string(n);
        // The first missing number ends the search, and the features still in the list keep their
        // cards.
        if (!Core::FileUtils::FileExists(ctx.assets, path)) break;
        try {
            const Level earlier = Core::FileUtils::LoadJsonFile<Level>(ctx.assets, path);
            std::erase_if(left, [&](Feature f) { return Uses(earlier, f); });
        } catch (const Core::DataError&) {
            // A broken level shows its own error when it is played; here it brings nothing.
        }
    }
    return left;
}

void MarkShown(Context& ctx, Feature feature) {
    if (ctx.prefs) ctx.prefs->SetInt(CardOf(feature).key, 1);
}

bool LessonWanted(const Context& ctx, const Level& level) {
    if (!Enabled(ctx) || !ctx.prefs || level.id != kLessonLevel) return false;
    // Asked for again from the help (0), or never played by a player who has not
    // won the lesson's level yet (one who has needs no lesson).
    if (ctx.prefs->HasKey(kLessonDone)) return ctx.prefs->GetInt(kLessonDone) == 0;
    // Winning level 1 as the next level stores 2 here, so a player with 0 or 1 gets the lesson and
    // one with 2 or more does not.
    return ctx.prefs->GetInt(Core::PreferenceKeys::NextLevel) <= kLessonLevel;
}

void MarkLessonDone(Context& ctx) {
    if (ctx.prefs) ctx.prefs->SetInt(kLessonDone, 1);
}

// Stores 0 instead of removing the key: without the key LessonWanted would fall back on the
// player's progress and refuse anyone who has already won the level.
void ForgetLesson(Context& ctx) {
    if (ctx.prefs) ctx.prefs->SetInt(kLessonDone, 0);
}

}  // namespace Quillfen::Game::Popups::Teaching
