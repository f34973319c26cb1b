// What counts as a move: taps that really make a match (judged by the match
// search), or a colour bomb beside a link. The hint shows one; a board without
// one reshuffles; a board that no reshuffle can give a move reshuffles under one
// notice, gives up after ten rounds and the game ends, lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "BoardFixture.h"
#include "game/tools/Bot.h"

using namespace Quillfen::Game::Common;
using Quillfen::Game::Tools::Bot;
using QuillfenTest::BoardFixture;
using QuillfenTest::FixtureLevel;

namespace {

struct CountingHost : GameBoardHost {
    int endChecks = 0;
    int notices = 0;
    void CheckEndGame() override { ++endChecks; }
    void ShowComplimentText(ComplimentType) override {}
    void OpenRegenerateNotice() override { ++notices; }
    void OpenWinPopup() override {}
    void DisableBoosterMode() override {}
};

template <class F>
void Advance(F& f, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) f.ctx.Step(1 / 60.0f);
}

}  // namespace

// Each board: whether it reshuffles (one second after play starts) and, if not,
// what the hint shows six seconds in. Then every line move it offers, played
// through the board's own taps on a fresh copy, makes a match (spends a move).
TEST(PossibleMoves, TheHintOffersWhatTapsMakeAndOnlyNoneReshuffles) {
    struct Case {
        const char* name;
        const char* board;
        bool reshuffles;
        const char* hint;  // cells, when it does not
    };
    const Case cases[] = {
        // The only match lies complete already, one of its links on ice: a tap on
        // any other link sets it off (the tap is the move's turn).
        {"StandingLineOnIce", "P- P- P- G|\nB| O| R| B|\n\n.. .. IC ..\n.. .. .. ..", false, "0,0 1,0 2,0"},
        // No straight line of one colour, but a corner at the double link: one turn.
        {"CornerOnly", "R+ R| G|\nR| B- O|\nO| G| B-", false, "1,0 0,0 0,1"},
        // A colour line whose links on ice lie across it can never match; the other
        // line can: the hint is that one, whatever the draw.
        {"OneLineOfTwoCanMatch", "G| B| O| Y|\nR- B- G- Y|\nO| B- R| Y-\n\n.. .. .. ..\n.. IC .. ..\n.. IC .. ..",
         false, "3,2 3,1 3,0"},
        // The same dead line alone: no move.
        {"OnlyADeadLine", "G| B| O|\nR- B- G-\nO| B- R|\n\n.. .. ..\n.. IC ..\n.. IC ..", true, ""},
        // A colour bomb on honey fires when tapped, so it is a move (on ice it is not).
        {"ColourBombOnHoney", "** R| G|\nB- O| R|\nG| B- O|\n\nHO .. ..\n.. .. ..\n.. .. ..", false, "0,0 1,0"},
        {"ColourBombOnIce", "** R| G|\nB- O| R|\nG| B- O|\n\nIC .. ..\n.. .. ..\n.. .. ..", true, ""},
    };
    for (const Case& c : cases) {
        for (uint32_t seed : {1u, 2u, 3u, 4u}) {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            BoardFixture f(c.board, seed);
            CountingHost host;
            f.board->gameScene = &host;
            f.board->StartGame();
            Advance(f, 1.1f);
            EXPECT_EQ(host.notices, c.reshuffles ? 1 : 0);
            if (c.reshuffles) continue;
            Advance(f, 5.0f);
            EXPECT_EQ(f.Cells(f.board->suggestedMatch), c.hint);
        }
        const size_t moves = BoardFixture(c.board).board->LineMoves().size();
        for (size_t k = 0; k < moves; ++k) {
            SCOPED_TRACE(std::string(c.name) + " move " + std::to_string(k));
            BoardFixture f(c.board);
            const GameBoard::Move move = f.board->LineMoves()[k];
            ASSERT_FALSE(move.turns.empty());
            for (auto* t : move.turns) {
                f.board->PressPiece(t);
                Advance(f, 0.25f);
            }
            EXPECT_EQ(f.board->currentLimit, f.board->level->limit - 1) << BoardText::Print(*f.board);
        }
    }
}

TEST(StuckBoard, NoLinePossibleEndsTheGameAfterOneNotice) {
    const char* const boards[] = {
        "R|",                            // one cell
        "B| G-\nR| O-",                  // too small for a line
        "B| PL G-\nPL PL PL\nR| PL O-",  // padlocks cut every line
    };
    for (const char* text : boards) {
        SCOPED_TRACE(text);
        BoardFixture f(text);
        CountingHost host;
        f.board->gameScene = &host;
        f.board->StartGame();
        Advance(f, 1.4f);
        EXPECT_EQ(host.notices, 1);
        EXPECT_FALSE(f.board->stuck);  // the reshuffle waits half a second
        Advance(f, 0.2f);
        EXPECT_TRUE(f.board->stuck);
        EXPECT_EQ(host.endChecks, 1);
        // Nothing is left running: no hint, no further notice or reshuffle.
        const std::string board = BoardText::Print(*f.board);
        Advance(f, 30.0f);
        EXPECT_EQ(host.notices, 1);
        EXPECT_EQ(host.endChecks, 1);
        EXPECT_EQ(BoardText::Print(*f.board), board);
        EXPECT_TRUE(f.board->suggestedMatch.empty());
        // A new game starts unstuck.
        f.board->ResetLevelData();
        EXPECT_FALSE(f.board->stuck);
    }
}

TEST(StuckBoard, AMendableBoardReshufflesOnceAndHintsOnce) {
    // No line to start with, but room for them: the reshuffle gives a move at
    // once (seeded), so one notice, then the hint of the new board.
    BoardFixture f(R"(
B| G- R| O- P|
G- R| O- P| B-
R| O- P| B- G|
O- P| B- G| R-
P| B- G| R- O|
)");
    CountingHost host;
    f.board->gameScene = &host;
    f.board->StartGame();
    // The reshuffle is done at 1.5 s; the hint task that found no move has
    // ended, so nothing is hinted 6 s after the start, only 6 s after the reshuffle.
    Advance(f, 7.0f);
    EXPECT_EQ(host.notices, 1);
    EXPECT_FALSE(f.board->stuck);
    EXPECT_TRUE(f.board->suggestedMatch.empty());
    Advance(f, 1.0f);
    EXPECT_FALSE(f.board->suggestedMatch.empty());
    Advance(f, 20.0f);
    EXPECT_EQ(host.notices, 1);
    EXPECT_EQ(host.endChecks, 0);
}

// Games of the bot that used to reshuffle for ever, on the levels they were
// found on (kept as fixtures, so that they stay the same games). Each must
// end, and those that end without a move must say so.
TEST(StuckBoard, SeededGamesThatReshuffledForEverEnd) {
    struct Case {
        const char* level;
        uint32_t seed;
        bool stuck;
    };
    const Case cases[] = {
        {"stuck8.json", 68, false},   {"stuck8.json", 91, false},  {"stuck8.json", 210, false},
        {"stuck8.json", 251, false},  {"stuck8.json", 274, false}, {"stuck8.json", 98, true},
        {"stuck8.json", 143, true},   {"stuck5.json", 509, false}, {"stuck5.json", 81, true},
        {"stuck5.json", 2383, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " seed " + std::to_string(c.seed));
        Bot::Options o;
        o.levelSource = FixtureLevel(c.level);
        o.seed = c.seed;
        o.checkInvariants = true;
        o.maxSeconds = 600;  // of virtual play: these games end within about 140 s
        const Bot::Result r = Bot::PlayGame(QUILLFEN_TEST_ASSETS, o);
        ASSERT_EQ(r.failure, "");
        EXPECT_TRUE(r.finished) << r.ToJson();
        EXPECT_EQ(r.stuck, c.stuck) << r.ToJson();
        if (r.stuck) {
            EXPECT_FALSE(r.won);
            EXPECT_NE(r.ToJson().find(",\"stuck\":true}"), std::string::npos) << r.ToJson();
        }
    }
}

// A new board may hold a match already: any turn of another link sets it off.
// The bot used to pass over every turn there and wait until its time ran out.
TEST(StuckBoard, TheBotTapsABoardWhoseOnlyMatchStands) {
    BoardFixture f("P- P- P- G|\nB| O| R| B|\n\n.. .. IC ..\n.. .. .. ..");
    Bot chooser(*f.board, 1);
    const auto cell = chooser.ChooseCell();
    ASSERT_TRUE(cell.has_value());
    f.board->PressPiece(f.board->tiles[static_cast<size_t>(*cell)]);
    Advance(f, 0.25f);
    EXPECT_EQ(f.board->currentLimit, f.board->level->limit - 1);
    EXPECT_EQ(f.board->gameState.collectedCandies.at(CandyColor::Purple), 3);
}

// The games that stood still on such a board until the bot's cap (copies of
// levels 14 and 30): with the rules checked, they end, and the bot's quick look
// at the turns never passes over one that matches.
TEST(StuckBoard, SeededGamesOnAStandingMatchEnd) {
    const std::pair<const char*, uint32_t> cases[] = {{"standing14.json", 2720}, {"standing30.json", 2756}};
    for (const auto& [level, seed] : cases) {
        SCOPED_TRACE(std::string(level) + " seed " + std::to_string(seed));
        Bot::Options o;
        o.levelSource = FixtureLevel(level);
        o.seed = seed;
        o.checkInvariants = true;
        o.maxSeconds = 600;
        const Bot::Result r = Bot::PlayGame(QUILLFEN_TEST_ASSETS, o);
        ASSERT_EQ(r.failure, "");
        EXPECT_TRUE(r.finished) << r.ToJson() << "\n" << r.board;
        EXPECT_GT(r.movesUsed, 0);
    }
}

// The reshuffle is seen in place: in the frame its new links are made each sits
// where an old link of its colour stood (those of colours the old board lacked
// where the others left room), then all fly to their cells within the notice's
// three seconds. Only the sight changes: the board is the one a game nobody
// sees makes from the same seed.
TEST(StuckBoard, AReshuffleFliesTheNewLinksToTheirCells) {
    const char* text = R"(
B| G- R| O- P|
G- R| O- P| B-
R| O- P| B- G|
O- P| B- G| R-
P| B- G| R- O|
)";
    QuillfenTest::SceneFixture f(text);
    CountingHost host;
    f.board->gameScene = &host;
    struct Old {
        Quillfen::Engine::Vec2 position;
        CandyColor colour;
    };
    std::vector<Old> olds;
    for (auto* t : f.board->tiles) olds.push_back({t->transform()->position(), LinkOf(t)->color});
    const std::vector<Quillfen::Engine::GameObject*> before = f.board->tiles;
    f.board->StartGame();
    int frames = 0;
    while (f.board->tiles == before && frames < 200) {
        f.ctx.Step(1 / 60.0f);
        ++frames;
    }
    ASSERT_EQ(host.notices, 1);
    EXPECT_NEAR(frames / 60.0, 1.5, 0.02);  // half a second into the notice
    const float near = f.board->tileW * 0.05f;
    int away = 0;
    std::vector<char> used(olds.size(), 0);
    for (size_t i = 0; i < f.board->tiles.size(); ++i) {
        auto* t = f.board->tiles[i];
        const auto p = t->transform()->position();
        const auto cell = f.board->tilePositions[i];
        if (std::abs(p.x - cell.x) > near || std::abs(p.y - cell.y) > near) ++away;
        size_t k = 0;
        while (k < olds.size() &&
               (used[k] || std::abs(olds[k].position.x - p.x) > near || std::abs(olds[k].position.y - p.y) > near))
            ++k;
        ASSERT_LT(k, olds.size()) << "cell " << i << " starts where no old link stood";
        used[k] = 1;
    }
    EXPECT_GT(away, static_cast<int>(f.board->tiles.size()) / 2);
    // Of each colour, as many links as the old board had start on its links.
    for (size_t i = 0; i < f.board->tiles.size(); ++i) {
        const CandyColor c = LinkOf(f.board->tiles[i])->color;
        const auto p = f.board->tiles[i]->transform()->position();
        const long newOfColour =
            std::count_if(f.board->tiles.begin(), f.board->tiles.end(), [c](auto* t) { return LinkOf(t)->color == c; });
        const long oldOfColour = std::count_if(olds.begin(), olds.end(), [c](const Old& o) { return o.colour == c; });
        if (newOfColour > oldOfColour) continue;
        const bool fromItsColour = std::any_of(olds.begin(), olds.end(), [&](const Old& o) {
            return o.colour == c && std::abs(o.position.x - p.x) <= near && std::abs(o.position.y - p.y) <= near;
        });
        EXPECT_TRUE(fromItsColour) << "cell " << i;
    }
    EXPECT_FALSE(f.board->AtRest());
    Advance(f, GameBoard::kReshuffleFlight + 0.05f);
    EXPECT_TRUE(f.board->AtRest());
    for (size_t i = 0; i < f.board->tiles.size(); ++i) {
        const auto p = f.board->tiles[i]->transform()->position();
        EXPECT_NEAR(p.x, f.board->tilePositions[i].x, 1e-4f);
        EXPECT_NEAR(p.y, f.board->tilePositions[i].y, 1e-4f);
    }
    EXPECT_LT(frames / 60.0 + GameBoard::kReshuffleFlight, 1.0 + 3.0) << "landed before the notice closes";

    QuillfenTest::SceneFixture unseen(text);
    unseen.ctx.neverDrawn = true;  // from here on: nothing is shown, nothing flies
    CountingHost quiet;
    unseen.board->gameScene = &quiet;
    unseen.board->StartGame();
    Advance(unseen, 2.5f);
    EXPECT_EQ(BoardText::Print(*unseen.board), BoardText::Print(*f.board));
}
