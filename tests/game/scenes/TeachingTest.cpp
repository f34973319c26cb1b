// What teaches a new player: the first level's lesson, the cards of new features,
// "How to play" from the help, and the verb of colour goals.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/data/FileUtils.h"
#include "engine/scene/Context.h"
#include "game/common/board/BoardText.h"
#include "game/common/board/GameBoard.h"
#include "game/common/data/Level.h"
#include "game/popups/tutorial/HowToPlayPopup.h"
#include "game/popups/tutorial/Teaching.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/tutorial/LevelLesson.h"
#include "game/tools/ScenarioRunner.h"

using namespace Quillfen::Engine;
using namespace Quillfen::Game;
namespace Teaching = Popups::Teaching;
using Feature = Teaching::Feature;
using nlohmann::json;
using Scenes::LevelLesson;

namespace {

// A scenario run in steps on the test levels, with a look at what the player sees.
struct Play {
    // Both streams stand before runner because members are built in order of declaration and the
    // runner is given them.
    std::ostringstream out, err;
    Tools::ScenarioRunner runner{QUILLFEN_TEST_LEVEL_ASSETS, out, err};

    void Run(const std::vector<std::string>& lines) {
        // Only the output of the latest call is kept, as Ui() parses the whole buffer as one JSON
        // document. A failed assertion here ends Run alone; the calling test is marked as failed
        // but carries on.
        out.str("");
        ASSERT_EQ(runner.Run(lines), 0) << err.str();
    }
    // The "ui" line: the scene, the popups and the texts on screen.
    json Ui() {
        Run({"ui"});
        return json::parse(out.str());
    }
    // Compares whole texts, so "1 / 5" is found only where a text reads exactly that.
    bool Shows(const std::string& text) {
        const json ui = Ui();
        const auto& texts = ui["texts"];
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    std::vector<std::string> Popups() { return Ui()["popups"].get<std::vector<std::string>>(); }
    // Gives nullptr when the scene has no lesson, which the tests read as "not started" or "over".
    LevelLesson* Lesson() {
        ContextScope scope(runner.context());
        return runner.context().FindObjectOfType<LevelLesson>();
    }
    int Pref(const char* key) { return runner.context().prefs->GetInt(key); }
    bool HasPref(const char* key) { return runner.context().prefs->HasKey(key); }
    Common::GameBoard& Board() { return *runner.board(); }
    // Cells are numbered row by row. On a board 5 wide, cell 7 is column 7 % 5 = 2 and row 7 / 5 =
    // 1, which gives "tap 2 1".
    std::string Tap(int cell) {
        const int w = Board().width();
        return "tap " + std::to_string(cell % w) + " " + std::to_string(cell / w);
    }
    std::string Token(int cell) {
        const int w = Board().width();
        return Common::BoardText::PieceToken(Board(), cell % w, cell / w);
    }
};

}  // namespace

TEST(Lesson, LeadsATurnThenASpecialThenFreePlayAndIsStored) {
    Play p;
    // The setting has to come before the level is opened; without it a scenario gets no lesson.
    // The three seconds let the goals popup come and go.
    p.Run({"seed 1", "setting tutorial 1", "open 1", "wait 3"});
    LevelLesson* lesson = p.Lesson();
    ASSERT_NE(lesson, nullptr) << "the lesson starts when the goals close";
    EXPECT_EQ(lesson->step(), LevelLesson::Step::Turn);
    EXPECT_TRUE(p.Shows(LevelLesson::kTurnText));
    const int turn = lesson->targetCell();
    ASSERT_GE(turn, 0);

    // Another link does not turn while the lesson waits for its own.
    const int other = turn == 0 ? 1 : 0;
    const std::string before = p.Token(other);
    p.Run({p.Tap(other), "settle"});
    EXPECT_EQ(p.Token(other), before);
    // The refused tap leaves the limit at 20. The led turn below takes it to 19, and firing the
    // special keeps it there.
    EXPECT_EQ(p.Board().currentLimit, 20);

    // The chosen turn makes a line and costs a move; then a striped link waits.
    p.Run({p.Tap(turn), "settle", "wait 0.1"});
    EXPECT_EQ(p.Board().currentLimit, 19);
    ASSERT_EQ(lesson->step(), LevelLesson::Step::Special);
    EXPECT_TRUE(p.Shows(LevelLesson::kSpecialText));
    const int special = lesson->targetCell();
    ASSERT_GE(special, 0);
    // The first character is the colour, so a token such as "Bh" leaves "h": a horizontally
    // striped link of whatever colour.
    EXPECT_EQ(p.Token(special).substr(1), "h");
    EXPECT_FALSE(p.HasPref(Teaching::kLessonDone)) << "stored only once it has been played through";

    // Firing it costs no move; free play begins and the lesson is stored.
    p.Run({p.Tap(special), "settle", "wait 0.1"});
    EXPECT_EQ(p.Board().currentLimit, 19);
    EXPECT_EQ(lesson->step(), LevelLesson::Step::Free);
    EXPECT_TRUE(p.Shows(LevelLesson::kFreeText));
    EXPECT_EQ(p.Pref(Teaching::kLessonDone), 1);
    p.Run({"wait 5.1"});
    // Looked up afresh, because the pointer held since the start must not be used once the lesson
    // is gone.
    EXPECT_EQ(p.Lesson(), nullptr);

    // Shown once: the level opens as any other now.
    p.Run({"open 1", "wait 3"});
    EXPECT_EQ(p.Lesson(), nullptr);
    EXPECT_FALSE(p.Shows(LevelLesson::kTurnText));
}

TEST(Lesson, SkipEndsItAtOnceAndFreesTheBoard) {
    Play p;
    p.Run({"seed 2", "setting tutorial 1", "open 1", "wait 3"});
    ASSERT_NE(p.Lesson(), nullptr);
    // Chosen while the lesson still exists, since its target cannot be asked for after the skip.
    // Cell 0 serves unless it is the target itself.
    const int other = p.Lesson()->targetCell() == 0 ? 1 : 0;
    p.Run({"click Skip"});
    // Checked with no wait after the click: the flag is stored and the text gone at once, while
    // the lesson object is given another 0.1 s to disappear.
    EXPECT_EQ(p.Pref(Teaching::kLessonDone), 1);
    EXPECT_FALSE(p.Shows(LevelLesson::kTurnText));
    p.Run({"wait 0.1"});
    EXPECT_EQ(p.Lesson(), nullptr);
    // Any link turns again.
    const std::string before = p.Token(other);
    p.Run({p.Tap(other), "settle"});
    EXPECT_NE(p.Token(other), before);
}

TEST(Lesson, APlayerPastTheFirstLevelIsNotTaughtItUnlessAsked) {
    Play p;
    // The setting is on, yet next_level 4 marks a player who is past level 1, so no lesson comes.
    // Writing 0 to tutorial_done below counts as asking for it and outweighs next_level.
    p.Run({"seed 1", "setting tutorial 1", "pref next_level 4", "open 1", "wait 3"});
    EXPECT_EQ(p.Lesson(), nullptr);
    p.Run({"pref tutorial_done 0", "open 1", "wait 3"});
    EXPECT_NE(p.Lesson(), nullptr);
}

TEST(Lesson, AScenarioBotFollowsTheLessonItAskedFor) {
    Play p;
    p.Run({"seed 3", "setting tutorial 1", "open 1", "wait 3", "autoplay"});
    EXPECT_TRUE(dynamic_cast<Scenes::GameScene*>(p.Board().gameScene)->gameFinished);
    // A finished game alone would not show that the lesson was played, so its stored flag is
    // checked too.
    EXPECT_EQ(p.Pref(Teaching::kLessonDone), 1);
}

TEST(Lesson, ScenariosAndToolsPlayTheLevelWithoutIt) {
    Play p;
    p.Run({"seed 1", "open 1", "wait 3"});
    EXPECT_EQ(p.Lesson(), nullptr);
    EXPECT_FALSE(p.HasPref(Teaching::kLessonDone));
    // Level 2 would bring five cards with teaching on, so it is a real test of teaching being off.
    p.Run({"open 2", "wait 1"});
    EXPECT_EQ(p.Popups(), std::vector<std::string>{"LevelGoalsPopup"}) << "no feature card either";
}

TEST(FeatureCards, TheFirstLevelToBringAFeatureCardsIt) {
    Context ctx;
    ContextScope scope(ctx);
    ctx.assets.SetRoot(QUILLFEN_TEST_LEVEL_ASSETS);
    // Reads from whatever root ctx has at the time of the call, so the same lambda serves the
    // rewritten levels further down.
    auto level = [&](int n) {
        return Quillfen::Core::FileUtils::LoadJsonFile<Common::Level>(ctx.assets, "Levels/" + std::to_string(n));
    };
    EXPECT_TRUE(Teaching::CardsFor(ctx, level(2)).empty()) << "teaching is off until the game turns it on";
    Teaching::Enable(ctx, true);
    const std::vector<Feature> boosters = {Feature::BoltCutter, Feature::Bomb, Feature::Switch, Feature::ColorBomb};
    struct Case {
        int level;
        std::vector<Feature> cards;
    };
    std::vector<Feature> second = {Feature::Honey};
    // The comparison is by order as well: Honey first, then the four boosters, five cards in all.
    second.insert(second.end(), boosters.begin(), boosters.end());
    const Case cases[] = {
        {1, {}},  // the lesson's level: its boosters are carded on the next level
        {2, second},
        {3, {Feature::Ice}},
        {4, {Feature::Syrup, Feature::TimeLimit}},
        {5, {Feature::Padlocks, Feature::Marshmallows}},
        {6, {Feature::Collectables}},
        {7, {Feature::Specials, Feature::Unbreakable}},
        {8, {}},  // all of it met before
    };
    // No card has been marked as shown at this point, yet level 8 gives none. What earlier levels
    // brought is therefore taken from the levels themselves and not just from the stored keys.
    for (const Case& c : cases) EXPECT_EQ(Teaching::CardsFor(ctx, level(c.level)), c.cards) << "level " << c.level;

    // A card shown is not shown again.
    Teaching::MarkShown(ctx, Feature::Honey);
    EXPECT_EQ(Teaching::CardsFor(ctx, level(2)), boosters);

    // The levels are read as they are: swap the designs of levels 2 and 3.
    const std::filesystem::path root = std::filesystem::path(testing::TempDir()) / "teaching-levels";
    std::filesystem::create_directories(root / "Levels");
    // Each pair is source and target: 3 is saved as 2 and 2 as 3. Level 1 is copied unchanged so
    // that the new folder has no gap before them.
    for (auto [from, to] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{2, 3}}) {
        std::ifstream in(std::string(QUILLFEN_TEST_LEVEL_ASSETS) + "/Levels/" + std::to_string(from) + ".json");
        // The last argument lets the parser skip comments in the level files; the one before keeps
        // exceptions on for broken JSON.
        json j = json::parse(in, nullptr, true, true);
        // The id has to follow the new file name, or 2.json would still call itself level 3.
        j["id"] = to;
        std::ofstream(root / "Levels" / (std::to_string(to) + ".json")) << j.dump();
    }
    // A new store drops the mark set on Honey above, which would otherwise hide the card expected
    // on level 3.
    ctx.prefs = std::make_unique<MemoryPreferenceStore>();
    ctx.assets.SetRoot(root);
    std::vector<Feature> iceFirst = {Feature::Ice};
    iceFirst.insert(iceFirst.end(), boosters.begin(), boosters.end());
    EXPECT_EQ(Teaching::CardsFor(ctx, level(2)), iceFirst);
    EXPECT_EQ(Teaching::CardsFor(ctx, level(3)), std::vector<Feature>{Feature::Honey});
}

TEST(FeatureCards, OpenTheLevelOnceEachThenTheGoals) {
    Play p;
    p.Run({"seed 1", "setting tutorial 1", "open 2", "wait 1"});
    EXPECT_EQ(p.Popups(), std::vector<std::string>{"FeatureCardPopup"});
    EXPECT_TRUE(p.Shows(Teaching::CardOf(Feature::Honey).sentence));
    EXPECT_TRUE(p.Shows("1 / 5"));
    EXPECT_TRUE(p.Shows("Next"));
    EXPECT_EQ(p.Pref(Teaching::CardOf(Feature::Honey).key), 1) << "stored as it shows";
    EXPECT_FALSE(p.HasPref(Teaching::CardOf(Feature::Bomb).key));
    // Five cards take four clicks on Next; the last one is closed with OK instead.
    for (int i = 0; i < 4; ++i) p.Run({"click Next", "wait 0.5"});
    EXPECT_TRUE(p.Shows("5 / 5"));
    EXPECT_TRUE(p.Shows(Teaching::CardOf(Feature::ColorBomb).sentence));
    // The game must not run behind the cards. A board without a scene counts as not started, hence
    // the null check before the cast.
    EXPECT_FALSE(p.Board().gameScene && dynamic_cast<Scenes::GameScene*>(p.Board().gameScene)->gameStarted);
    p.Run({"click OK", "wait 1"});
    EXPECT_EQ(p.Popups(), std::vector<std::string>{"LevelGoalsPopup"});
    p.Run({"wait 2.5"});
    EXPECT_TRUE(dynamic_cast<Scenes::GameScene*>(p.Board().gameScene)->gameStarted);
    for (Feature f : {Feature::Honey, Feature::BoltCutter, Feature::Bomb, Feature::Switch, Feature::ColorBomb})
        EXPECT_EQ(p.Pref(Teaching::CardOf(f).key), 1);

    // Once each: the level opens with its goals now, and so does a later one with honey.
    p.Run({"open 2", "wait 1"});
    EXPECT_EQ(p.Popups(), std::vector<std::string>{"LevelGoalsPopup"});
    p.Run({"open 3", "wait 1"});
    EXPECT_TRUE(p.Shows(Teaching::CardOf(Feature::Ice).sentence));
    EXPECT_TRUE(p.Shows("OK")) << "a single card closes with OK";
    EXPECT_FALSE(p.Shows("1 / 1"));
}

TEST(HowToPlay, TheHelpKeepsItsAlertAndLeadsToThePagesAndTheLesson) {
    Play p;
    // The player set up here has finished the lesson and reached level 3, so only the button in
    // the help can bring the lesson back. The clock is fixed to keep the run independent of the
    // real date.
    p.Run({"clock 2026-12-18 10:00:00", "pref date_last_played 12/18/2026 00:00:00", "setting tutorial 1",
           "pref tutorial_done 1", "pref next_level 3", "start", "wait 1", "click OnSettingsButtonPressed", "wait 1",
           "click Help", "wait 1"});
    // The list runs from the oldest popup to the newest: the settings stay open under the alert,
    // and back() further down is the one on top.
    EXPECT_EQ(p.Popups(), (std::vector<std::string>{"SettingsPopup", "AlertPopup"}));
    EXPECT_TRUE(p.Shows("Help"));
    EXPECT_TRUE(p.Shows("Do you need help?"));
    EXPECT_TRUE(p.Shows("How to play"));

    p.Run({"click How to play", "wait 1"});
    EXPECT_EQ(p.Popups().back(), "HowToPlayPopup");
    const auto& pages = Popups::HowToPlayPopup::Pages();
    // Taken from the pages themselves, so adding one does not break the test. The step back at the
    // end needs at least two.
    const int n = static_cast<int>(pages.size());
    EXPECT_TRUE(p.Shows(pages.front().text));
    EXPECT_TRUE(p.Shows("1 / " + std::to_string(n)));
    EXPECT_FALSE(p.Shows("Back")) << "no way back from the first page";
    // Starts at 1 because the first page is already open, which makes n - 1 clicks.
    for (int i = 1; i < n; ++i) p.Run({"click Next", "wait 0.5"});
    EXPECT_TRUE(p.Shows(pages.back().text));
    EXPECT_TRUE(p.Shows(std::to_string(n) + " / " + std::to_string(n)));
    EXPECT_FALSE(p.Shows("Next")) << "no page after the last";
    p.Run({"click Back", "wait 0.5"});
    EXPECT_TRUE(p.Shows(pages[static_cast<size_t>(n - 2)].text));

    // The lesson plays again from here.
    p.Run({"click Play the lesson", "wait 1.5"});
    EXPECT_EQ(p.Ui()["scene"], "GameScene");
    EXPECT_EQ(p.Pref(Teaching::kLessonDone), 0) << "asked for again";
    // The scene is already open but the lesson waits for the goals to close, as it does when a
    // level is opened directly.
    p.Run({"wait 3"});
    ASSERT_NE(p.Lesson(), nullptr);
    EXPECT_TRUE(p.Shows(LevelLesson::kTurnText));
}

TEST(Goals, ColourGoalsSayWhatToDo) {
    // Level 2 of the tests: a colour goal and a honey goal, in the goals popup and at the top.
    Play p;
    // Teaching is left off, so the goals popup opens without cards in front of it.
    p.Run({"seed 1", "open 2", "wait 1"});
    const json texts = p.Ui()["texts"];
    // The colour goal is shown in two places, the popup and the top of the screen, and gives one
    // "Collect" in each. A third would mean that the honey goal uses the verb too.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Collect"), 2) << texts.dump();
}
