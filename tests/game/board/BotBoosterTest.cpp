// The bot with boosters: every game still ends cleanly under the board's rules,
// boosters get used, and a game replays the same frame by frame.
#include <gtest/gtest.h>

#include "game/tools/Bot.h"

using Quillfen::Game::Tools::Bot;

// Eight levels with three seeds give the 24 games named in the printed summary. An ASSERT failure
// leaves the whole test, so the first broken game stops the rest.
TEST(BotBoosters, GamesWithBoostersEndCleanlyUseThemAndReplayTheSame) {
    int used = 0, wonWith = 0, wonWithout = 0;
    for (int level = 1; level <= 8; ++level) {
        for (uint32_t seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
            Bot::Options o;
            o.level = level;
            o.seed = seed;
            o.checkInvariants = true;
            o.boosters = true;
            const Bot::Result r = Bot::PlayGame(QUILLFEN_TEST_LEVEL_ASSETS, o);
            ASSERT_EQ(r.failure, "");
            ASSERT_TRUE(r.finished || r.stalled) << r.ToJson() << "\n" << r.board;
            EXPECT_NE(r.ToJson().find("\"boostersUsed\""), std::string::npos);
            used += r.boostersUsed;
            wonWith += r.won;
            // Reusing the same options means the second game differs from the first in this flag
            // only.
            o.boosters = false;
            wonWithout += Bot::PlayGame(QUILLFEN_TEST_LEVEL_ASSETS, o).won;
            // Only the first seed is replayed with fast stepping off, which adds eight games. The
            // flag has to go back to true here, or a game without boosters would be compared with
            // r.
            if (seed == 1) {
                o.boosters = true;
                o.fastStepping = false;
                const Bot::Result slow = Bot::PlayGame(QUILLFEN_TEST_LEVEL_ASSETS, o);
                EXPECT_EQ(slow.ToJson(), r.ToJson());
                EXPECT_EQ(slow.board, r.board);
            }
        }
    }
    // Summed over all games, so a single game may use none.
    EXPECT_GT(used, 0);
    std::cout << "boosters used " << used << "; games won with boosters " << wonWith << ", without " << wonWithout
              << " (of 24)\n";
}
