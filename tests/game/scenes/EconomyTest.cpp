// Coins and lives: the catch-up after time away, the countdown, refills, the
// quit penalty, and random sequences that must keep the counters sound across
// restarts of the process.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <random>

#include "core/data/PreferenceKeys.h"
#include "engine/services/SqlitePreferenceStore.h"
#include "game/common/economy/CoinsSystem.h"
#include "game/common/economy/GameAtStake.h"
#include "game/common/economy/LivesSystem.h"
#include "game/common/economy/PuzzleMatchManager.h"
#include "game/templates/CoreTemplates.h"

using namespace Quillfen::Engine;
using namespace Quillfen::Game::Common;
namespace Keys = Quillfen::Core::PreferenceKeys;
namespace fs = std::filesystem;
using std::chrono::seconds;

namespace {

// Runs the coins and lives systems in a real engine context whose clock the tests set or step
// themselves, then checks the stored counters, the countdown and what listeners were told. Economy
// starts the application on a given store and time, and the tests change its state through the
// preferences or the systems' own calls. Heard records the events of the lives system. The last
// test mixes random operations with restarts on one database file and compares each restart with a
// twin running on a copy in memory.
const Clock::TimePoint kMorning = *Clock::ParseLocal("2026-12-18 09:00:00");

// The application manager with its coins and lives on a store of the test's
// choice (maxLives 5, timeToNextLife 1800), the clock at `now`.
struct Economy {
    Context ctx;
    // These three pointers are borrowed from the running application and are not deleted here.
    PuzzleMatchManager* manager = nullptr;
    LivesSystem* lives = nullptr;
    CoinsSystem* coins = nullptr;

    // The store, the asset root and the clock are set before the Loader is added and stepped, so
    // start-up already works with the test's values.
    explicit Economy(std::unique_ptr<PreferenceStore> store = nullptr, Clock::TimePoint now = kMorning) {
        // Without a store the context keeps the one it was made with.
        if (store) ctx.prefs = std::move(store);
        ctx.assets.SetRoot(QUILLFEN_TEST_FIXTURES "/startup");
        ctx.clock.Set(now);
        Quillfen::Game::Templates::RegisterCoreTemplates(ctx);
        ctx.CreateObject("Loader")->AddComponent<Loader>();
        ctx.Step(1 / 60.0f);
        // Fetched only after the step above, which gives the Loader its chance to run.
        manager = PuzzleMatchManager::instance();
        lives = manager->livesSystem;
        coins = manager->coinsSystem;
    }
    PreferenceStore& prefs() { return *ctx.prefs; }
    // A negative value puts the due moment in the past: -100 at 09:00:00 stores 08:58:20.
    void SetDue(seconds fromNow) {
        prefs().SetString(Keys::NextLifeTime, Keys::EncodeNextLifeTime(ctx.clock.Now() + fromNow));
    }
    // Whole seconds from now to the stored due moment.
    long long DueIn() {
        // The cast cuts off fractions, so half a second is added first to round a moment ahead to
        // the nearest second: 1699.98 s becomes 1700.48 and gives 1700. A stored text that does
        // not decode gives -1.
        const auto due = Keys::DecodeNextLifeTime(prefs().GetString(Keys::NextLifeTime));
        return due ? std::chrono::duration_cast<seconds>(*due - ctx.clock.Now() + std::chrono::milliseconds(500))
                         .count()
                   : -1;
    }
    // Steps of one second each, not one long step, so that the countdown passes through every
    // second on the way.
    void Seconds(int n) {
        for (int i = 0; i < n; ++i) ctx.Step(1.0f);
    }
};

// What the listeners of the lives system heard.
struct Heard {
    // The number of lives passed with each finished event, in order.
    std::vector<int> finished;
    // Seconds left and number of lives, one pair for each update.
    std::vector<std::pair<long long, int>> updates;
    // The listeners capture this object's address, so it must stay where it is for as long as
    // events can arrive.
    void Listen(LivesSystem& lives) {
        lives.onCountdownFinished.AddListener([this](int n) { finished.push_back(n); });
        lives.onCountdownUpdated.AddListener([this](seconds s, int n) { updates.emplace_back(s.count(), n); });
    }
};

}  // namespace

TEST(Lives, CatchUpAfterTimeAway) {
    struct Case {
        const char* what;
        int lives;
        std::optional<int> due;  // seconds from now; negative: in the past; none: no key
        int livesAfter;
        int countdown;  // 0: none runs
        std::vector<int> finished;
    };
    // In the first case the stored life fell due 4000 s ago and two more spans of 1800 s fit in
    // that time: 2 + 1 + 2 = 5. In the second, 100 s of the next span have passed, which leaves
    // 1800 - 100 = 1700.
    const Case cases[] = {
        {"two lives, due 4000 s ago: full", 2, -4000, 5, 0, {5}},
        {"one life, due 100 s ago: one more and 1700 s to the next", 1, -100, 2, 1700, {2}},
        {"four lives, due 10 s ago: the due life fills them", 4, -10, 5, 0, {5}},
        {"no life, due just now", 0, 0, 1, 1800, {1}},
        {"due 300 s ahead: a countdown of 300 s", 3, 300, 3, 300, {}},
        {"due two hours ahead (clock turned back): never more than one life's time", 3, 7200, 3, 1800, {}},
        {"full lives: nothing to catch up", 5, -9000, 5, 0, {}},
        {"no due moment stored: nothing until a life is lost", 2, std::nullopt, 2, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Economy e;
        e.ctx.clock.Set(kMorning);  // whole seconds: the due moment's ticks lose nothing
        e.prefs().SetInt(Keys::NumLives, c.lives);
        // Removes whatever start-up may have stored, so that the case without a due moment really
        // has none.
        e.prefs().DeleteKey(Keys::NextLifeTime);
        if (c.due) e.SetDue(seconds(*c.due));
        Heard heard;
        // Listening starts after start-up, so the record holds only what the catch-up below sends.
        heard.Listen(*e.lives);
        // The preferences were written behind the system's back, after start-up, so the catch-up
        // has to be asked for.
        e.lives->CheckLives();
        EXPECT_EQ(e.prefs().GetInt(Keys::NumLives), c.livesAfter);
        EXPECT_EQ(e.lives->runningCountdown, c.countdown > 0);
        if (c.countdown > 0) {
            // The countdown in memory and the due moment in the store must agree, because a
            // restart has only the stored one to go by.
            EXPECT_EQ(e.lives->timeSpan.count(), c.countdown);
            EXPECT_EQ(e.DueIn(), c.countdown);
        }
        EXPECT_EQ(heard.finished, c.finished);
    }
}

TEST(Lives, CountdownRewritesTheDueMomentEachSecondAndGivesTheLife) {
    Economy e;
    Heard heard;
    heard.Listen(*e.lives);
    e.lives->RemoveLife();
    EXPECT_EQ(e.prefs().GetInt(Keys::NumLives), 4);
    ASSERT_TRUE(e.lives->runningCountdown);
    EXPECT_EQ(heard.updates.back(), std::make_pair(1800LL, 4));
    e.Seconds(100);
    EXPECT_EQ(e.lives->timeSpan.count(), 1700);
    EXPECT_EQ(e.DueIn(), 1700);
    EXPECT_EQ(heard.updates.back(), std::make_pair(1700LL, 4));
    // A second loss keeps the running countdown.
    e.lives->RemoveLife();
    EXPECT_EQ(e.lives->timeSpan.count(), 1700);
    // 1800 s have now passed since the first loss. The two losses left 3 lives, and the one that
    // falls due makes 4, still short of 5, so another countdown must follow.
    e.Seconds(1700);
    EXPECT_EQ(e.prefs().GetInt(Keys::NumLives), 4);
    EXPECT_EQ(e.lives->timeSpan.count(), 1800) << "the next life's countdown started";
    e.Seconds(1800);
    EXPECT_EQ(e.prefs().GetInt(Keys::NumLives), 5);
    EXPECT_FALSE(e.lives->runningCountdown);
    EXPECT_EQ(heard.finished.back(), 5);
    // Losing the last life stores 0, and a countdown starts.
    e.prefs().SetInt(Keys::NumLives, 0);
    e.lives->StopCountdown();
    // The count is already 0 before this call, so it also shows that a loss cannot take it below
    // zero.
    e.lives->RemoveLife();
    EXPECT_EQ(e.prefs().GetInt(Keys::NumLives), 0);
    EXPECT_TRUE(e.lives->runningCountdown);
}

TEST(Lives, ResumingAfterAPauseCatchesUp) {
    Economy e;
    e.lives->RemoveLife();
    e.lives->RemoveLife();
    e.ctx.ApplicationPause(true);
    e.ctx.clock.Set(e.ctx.clock.Now() + std::chrono::hours(1));
    // The clock has moved on by an hour, but no life is given before the game resumes.
    EXPECT_EQ(e.prefs().GetInt(Keys::NumLives), 3);
    e.ctx.ApplicationPause(false);
    // Due 1800 s after the loss, an hour passed: that life, one more, and a countdown.
    EXPECT_EQ(e.prefs().GetInt(Keys::NumLives), 5);
    // An hour holds two spans of 1800 s, so 3 + 2 = 5 lives: the full number, with nothing left to
    // count down to.
    EXPECT_FALSE(e.lives->runningCountdown);
}

TEST(Lives, QuittingCostsALifeOnlyWhileAGameIsAtStake) {
    struct Case {
        const char* what;
        const char* object;  // the scene object holding the game, or the one named so; none: nothing loaded
        // Whether the object carries a GameAtStake component, what that component answers when
        // asked, and whether the object is destroyed before the quit.
        bool game, atStake, gone;
        int livesAfter;
    };
    // The rows with odd names show that the component decides and not the object's name: "Level"
    // with a game at stake costs a life, a bare "GameScene" does not.
    const Case cases[] = {
        {"no level loaded", nullptr, false, false, false, 5},
        {"a game over: won, or its life taken by the lose popup", "GameScene", true, false, false, 5},
        {"a game at stake", "GameScene", true, true, false, 4},
        {"a game at stake, whatever its object is called", "Level", true, true, false, 4},
        {"an object merely named like the game scene", "GameScene", false, false, false, 5},
        {"a game scene that has gone", "GameScene", true, true, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Economy e;
        if (c.object) {
            GameObject* g = e.ctx.CreateObject(c.object);
            if (c.game)
                g->AddComponent<GameAtStake>()->inPlayOrContinueOffer = [atStake = c.atStake] { return atStake; };
            if (c.gone) {
                e.ctx.Destroy(g);
                // Carries out the pending destruction now, so the object is gone before the quit
                // looks for a game.
                e.ctx.FlushDestroys();
            }
        }
        e.ctx.ApplicationQuit();
        EXPECT_EQ(e.prefs().GetInt(Keys::NumLives), c.livesAfter);
    }
}

TEST(Lives, PrizesRefillForFreeAndTheShopPays) {
    Economy e;
    // At this price 100 coins are too few, while 350 pay for the refill and leave 50.
    e.manager->gameConfig.livesRefillCost = 300;
    e.prefs().SetInt(Keys::NumLives, 1);
    e.prefs().SetInt(Keys::NumCoins, 100);
    e.lives->RefillLives();  // a daily bonus or prize wheel prize
    EXPECT_EQ(e.prefs().GetInt(Keys::NumLives), 5);
    EXPECT_EQ(e.prefs().GetInt(Keys::NumCoins), 100);

    e.prefs().SetInt(Keys::NumLives, 1);
    EXPECT_FALSE(e.lives->BuyLivesRefill());
    // A refused purchase must leave both counters as they were, with no part payment.
    EXPECT_EQ(e.prefs().GetInt(Keys::NumLives), 1);
    EXPECT_EQ(e.prefs().GetInt(Keys::NumCoins), 100);
    e.prefs().SetInt(Keys::NumCoins, 350);
    std::vector<int> balances;
    // Subscribed after the balance is set by hand, so the single entry expected below is the
    // purchase itself.
    e.coins->Subscribe([&](int n) { balances.push_back(n); });
    EXPECT_TRUE(e.lives->BuyLivesRefill());
    EXPECT_EQ(e.prefs().GetInt(Keys::NumLives), 5);
    EXPECT_EQ(balances, std::vector<int>{50});
}

TEST(Lives, SubscribingCallsEveryListenerWithTheState) {
    Economy e;
    Heard a, b;
    auto sa = e.lives->Subscribe([&](seconds s, int n) { a.updates.emplace_back(s.count(), n); },
                                 [&](int n) { a.finished.push_back(n); });
    // With full lives no countdown runs, so the new subscriber gets a finished event with 5 and no
    // update.
    EXPECT_EQ(a.finished, std::vector<int>{5});
    e.lives->RemoveLife();
    e.lives->Subscribe([&](seconds s, int n) { b.updates.emplace_back(s.count(), n); },
                       [&](int n) { b.finished.push_back(n); });
    // The earlier subscriber hears it again.
    EXPECT_EQ(a.updates.size(), 2u);
    EXPECT_EQ(b.updates, (std::vector<std::pair<long long, int>>{{1800, 4}}));
    // Only the first subscription ends here: its count stays at 2 while the other listener hears
    // 1799 a second later.
    e.lives->Unsubscribe(sa);
    e.Seconds(1);
    EXPECT_EQ(a.updates.size(), 2u);
    EXPECT_EQ(b.updates.back(), std::make_pair(1799LL, 4));
}

TEST(Lives, RemainingTimeShowsMinutesAndSecondsOnly) {
    // 3907 s are 1 h 5 min 7 s, and the hour is left out of the text.
    EXPECT_EQ(FormatTimeToNextLife(seconds(3600 + 5 * 60 + 7)), "05:07");
    EXPECT_EQ(FormatTimeToNextLife(seconds(59)), "00:59");
    EXPECT_EQ(FormatTimeToNextLife(seconds(1800)), "30:00");
}

TEST(Coins, SpendingNeverGoesBelowZeroAndEveryChangeIsHeard) {
    Economy e;
    e.prefs().SetInt(Keys::NumCoins, 30);
    std::vector<int> heard;
    const uint64_t id = e.coins->Subscribe([&](int n) { heard.push_back(n); });
    EXPECT_TRUE(heard.empty()) << "subscribing calls nobody";
    // Spending more than the balance returns false but still takes what there is: 30 coins become
    // 0, and listeners hear that 0. A caller that must not lose coins has to compare the balance
    // first.
    EXPECT_FALSE(e.coins->SpendCoins(50));
    EXPECT_EQ(e.prefs().GetInt(Keys::NumCoins), 0);
    e.coins->BuyCoins(120);
    EXPECT_TRUE(e.coins->SpendCoins(20));
    // The refused spending gives 0, then 0 + 120 = 120 and 120 - 20 = 100.
    EXPECT_EQ(heard, (std::vector<int>{0, 120, 100}));
    e.coins->Unsubscribe(id);
    e.coins->BuyCoins(1);
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_EQ(e.coins->Coins(), 101);
}

// Random earning, spending, losing, refilling and clock jumps (forwards and
// back, with and without a resume), with restarts of the process on the same
// file: the counters stay within their bounds and a restart shows what the
// last run left.
TEST(EconomyProperty, RandomSequencesKeepTheCountersSoundAcrossRestarts) {
    // mkdtemp writes the directory's name over the six X characters, so it needs a string it can
    // change.
    std::string pattern = (fs::temp_directory_path() / "quillfen-economy-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path file = fs::path(pattern) / "preferences.db";
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        // Each seed begins without a file, so no counters are left from the seed before.
        fs::remove(file);
        std::mt19937 rng(seed);
        // Both ends are included, so pick(0, 8) can reach all nine operations below.
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        Clock::TimePoint now = kMorning;
        auto e = std::make_unique<Economy>(std::make_unique<SqlitePreferenceStore>(file), now);
        for (int op = 0; op < 150; ++op) {
            switch (pick(0, 8)) {
                case 0:
                    e->coins->BuyCoins(pick(0, 500));
                    break;
                case 1:
                    e->coins->SpendCoins(pick(0, 700));
                    break;
                case 2:
                    e->lives->RemoveLife();
                    break;
                case 3:
                    e->lives->RefillLives();
                    break;
                case 4:
                    // The comma sets the new price before the purchase that uses it.
                    e->manager->gameConfig.livesRefillCost = pick(0, 400), e->lives->BuyLivesRefill();
                    break;
                case 5:
                    e->Seconds(pick(1, 120));
                    break;
                case 6: {
                    // The clock jumps (a long sleep, or turned back) and the game resumes.
                    e->ctx.ApplicationPause(true);
                    e->ctx.clock.Set(e->ctx.clock.Now() + seconds(pick(-7200, 7200)));
                    // About half the time the resume is left out, so the operations that follow
                    // run on a context that is still paused.
                    if (pick(0, 1)) e->ctx.ApplicationPause(false);
                    break;
                }
                case 7:
                    e->lives->CheckLives();
                    break;
                case 8: {
                    // The process ends and starts again on the same file, the clock
                    // where it was.
                    now = e->ctx.clock.Now();
                    // A snapshot in memory, taken before the run ends, to compare with the file
                    // and to start the twin from.
                    auto copy = std::make_unique<MemoryPreferenceStore>();
                    for (const auto& [key, value] : e->prefs().All()) {
                        // Values are taken as int or string. A value of another type would make
                        // std::get throw.
                        if (const int* i = std::get_if<int>(&value))
                            copy->SetInt(key, *i);
                        else
                            copy->SetString(key, std::get<std::string>(value));
                    }
                    // The old run and its store must be gone before the same file is opened again.
                    e.reset();
                    auto reopened = std::make_unique<SqlitePreferenceStore>(file);
                    ASSERT_TRUE(reopened->IsPersistent());
                    // Compared before a new Economy starts on it, since start-up may change the
                    // values by catching up.
                    EXPECT_EQ(reopened->All(), copy->All()) << "the file holds what the last run wrote";
                    // The restart (and its catch-up) on the file does what it does on
                    // the values the last run left.
                    Economy expected(std::move(copy), now);
                    // Both runs start at the same moment from equal values, so any difference
                    // between them comes from the kind of store.
                    e = std::make_unique<Economy>(std::move(reopened), now);
                    EXPECT_EQ(e->prefs().All(), expected.prefs().All());
                    EXPECT_EQ(e->lives->runningCountdown, expected.lives->runningCountdown);
                    break;
                }
            }
            const int coins = e->prefs().GetInt(Keys::NumCoins);
            const int lives = e->prefs().GetInt(Keys::NumLives);
            ASSERT_GE(coins, 0) << "op " << op;
            ASSERT_GE(lives, 0) << "op " << op;
            ASSERT_LE(lives, 5) << "op " << op;
            // A countdown makes sense only while a life is missing, and it never has more than one
            // life's time left.
            if (e->lives->runningCountdown) {
                ASSERT_LE(e->lives->timeSpan.count(), 1800) << "op " << op;
                ASSERT_LT(lives, 5) << "op " << op;
            }
            // Whenever lives are missing a due moment must be stored, or a restart could not tell
            // when the next one is due.
            if (lives < 5) {
                ASSERT_TRUE(e->prefs().HasKey(Keys::NextLifeTime)) << "op " << op;
            }
        }
    }
    // With an error code the removal does not throw, so a directory that cannot be deleted does
    // not fail the test.
    std::error_code ec;
    fs::remove_all(pattern, ec);
}
