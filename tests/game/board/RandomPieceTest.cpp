/*
 * Checks how the board makes random pieces: direction, colour, double links and collectables, and
 * which neighbours allow a double link. Pieces come from CreateTile, whose last argument is false
 * while a board is built and true for a refill in play. They are inspected and then returned to
 * the pool. Fixed rules are tested over many draws, frequencies against a tolerance.
 */
#include <gtest/gtest.h>

#include <map>

#include "BoardFixture.h"
#include "core/pools/PooledObjectReturn.h"
#include "game/common/pieces/SpecialBlock.h"

using namespace Quillfen::Game::Common;
using Quillfen::Engine::GameObject;
using QuillfenTest::BoardFixture;

namespace {
std::string Token(BoardFixture& f, GameObject* piece, int x, int y) {
    // PieceToken reads from the board, so the piece is placed for a moment. The cell is emptied
    // again before the piece goes back to the pool, or the board would keep pointing at a pooled
    // piece.
    f.board->SetTile(piece, x, y);
    std::string t = BoardText::PieceToken(*f.board, x, y);
    f.board->SetTile(nullptr, x, y);
    Quillfen::Core::ReturnToPool(piece);
    return t;
}
}  // namespace

TEST(RandomPieces, DirectionIsSteeredAwayFromLinesOfThree) {
    struct Case {
        const char* board;
        int x, y;
        const char* expected;
    };
    const Case cases[] = {
        {"B- B- ..", 2, 0, "B|"},     // two lying links of its colour to the left
        {"B|\nB|\n..", 0, 2, "B-"},   // two standing links above
        {"B+ B- ..", 2, 0, "B|"},     // a double link counts horizontally too
        {"B- B| ..", 2, 0, nullptr},  // the left pair is not a line: either way
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.board);
        // Forty seeds, so that a direction drawn without steering could hardly come out right each
        // time.
        for (int seed = 1; seed <= 40; ++seed) {
            BoardFixture f(c.board, static_cast<uint32_t>(seed));
            // With one colour the new piece is sure to match its blue neighbours; another colour
            // would form no line and need no steering.
            f.board->level->availableColors = {CandyColor::Blue};
            const std::string t = Token(f, f.board->CreateTile(c.x, c.y, false), c.x, c.y);
            if (c.expected) {
                EXPECT_EQ(t, c.expected);
            }
            EXPECT_NE(t, "B+") << "build-time links are never double";
        }
    }
    // Both rules at once: the vertical rule, run last, wins.
    BoardFixture f(".. .. B|\n.. .. B|\nB- B- ..");
    f.board->level->availableColors = {CandyColor::Blue};
    EXPECT_EQ(Token(f, f.board->CreateTile(2, 2, false), 2, 2), "B-")
        << "the horizontal rule stands it up, the vertical rule lays it down again";
}

TEST(RandomPieces, ColourFrequenciesFollowTheDraws) {
    // With k = 5 colours the last listed colour comes out 0.3 / k of the time,
    // every other one 0.3 / k + 0.7 / (k - 1). 40000 draws with a fixed seed;
    // the tolerance is 0.008 (over four standard deviations).
    BoardFixture f(".. ..", 12345);
    // The order matters: Purple stands last and is the colour expected to come out less often.
    f.board->level->availableColors = {CandyColor::Red, CandyColor::Blue, CandyColor::Green, CandyColor::Yellow,
                                       CandyColor::Purple};
    std::map<CandyColor, int> counts;
    int doubles = 0;
    constexpr int kDraws = 40000;
    for (int i = 0; i < kDraws; ++i) {
        GameObject* piece = f.board->CreateTile(0, 0, true);
        auto* candy = piece->GetComponent<Candy>();
        counts[candy->color]++;
        doubles += candy->currentOrientation == Candy::Orientation::Both;
        Quillfen::Core::ReturnToPool(piece);
    }
    for (CandyColor c : f.board->level->availableColors) {
        // For k = 5: 0.3 / 5 = 0.06 for the last colour and 0.06 + 0.7 / 4 = 0.235 for the others,
        // and 4 x 0.235 + 0.06 = 1.
        const double expected = c == CandyColor::Purple ? 0.06 : 0.235;
        EXPECT_NEAR(counts[c] / double(kDraws), expected, 0.008) << static_cast<int>(c);
    }
    EXPECT_EQ(counts.count(CandyColor::Orange), 0u);
    EXPECT_NEAR(doubles / double(kDraws), 0.05, 0.006) << "a refill link is double one time in twenty";

    // The five-colour formula would give Blue, listed last, 0.3 / 2 = 0.15 here; an even half is
    // expected instead.
    f.board->level->availableColors = {CandyColor::Red, CandyColor::Blue};
    counts.clear();
    for (int i = 0; i < 4000; ++i) {
        GameObject* piece = f.board->CreateTile(0, 0, false);
        counts[piece->GetComponent<Candy>()->color]++;
        Quillfen::Core::ReturnToPool(piece);
    }
    EXPECT_NEAR(counts[CandyColor::Blue] / 4000.0, 0.5, 0.03) << "two colours: neither sits out";
}

TEST(RandomPieces, CollectablesDropOnlyAtRuntimeAndAtMostOnceEach) {
    BoardFixture f(".. ..");
    f.board->eligibleCollectables = {CollectableType::Cherry, CollectableType::Watermelon};
    // High enough that a refill is expected to drop a collectable whenever one is eligible, so the
    // build-time draws below cannot pass by luck.
    f.board->level->collectableChance = 99;
    for (int i = 0; i < 200; ++i) {
        GameObject* p = f.board->CreateTile(0, 0, false);
        EXPECT_EQ(p->GetComponent<Collectable>(), nullptr);
        Quillfen::Core::ReturnToPool(p);
    }
    std::map<CollectableType, int> dropped;
    // Five refills for two eligible types: the spare draws would expose a second drop of the same
    // type.
    for (int i = 0; i < 5; ++i) {
        GameObject* p = f.board->CreateTile(0, 0, true);
        if (auto* c = p->GetComponent<Collectable>()) dropped[c->type]++;
        Quillfen::Core::ReturnToPool(p);
    }
    EXPECT_EQ(dropped[CollectableType::Cherry], 1);
    EXPECT_EQ(dropped[CollectableType::Watermelon], 1);
    EXPECT_TRUE(f.board->eligibleCollectables.empty());

    // Chance 0 still lets a draw of 0 through: about one refill in a hundred.
    f.board->level->collectableChance = 0;
    int collectables = 0;
    for (int i = 0; i < 20000; ++i) {
        // A drop takes its type off the list, so Cherry is put back before each draw; otherwise
        // the count could not pass 1.
        f.board->eligibleCollectables = {CollectableType::Cherry};
        GameObject* p = f.board->CreateTile(0, 0, true);
        collectables += p->GetComponent<Collectable>() != nullptr;
        Quillfen::Core::ReturnToPool(p);
    }
    EXPECT_NEAR(collectables / 20000.0, 0.01, 0.003);
}

TEST(RandomPieces, DoubleChainCheckNeedsOneNeighbourOnEachAxis) {
    // The corner is the B+ at (1, 0). Its partners are B- at (0, 0) and B| at (1, 1); R- at (2, 0)
    // and B- at (1, 2) are there to be refused.
    BoardFixture f("B- B+ R-\n.. B| ..\n.. B- ..");
    auto at = [&](int x, int y) { return f.board->GetTile(x, y); };
    const Candy* corner = at(1, 0)->GetComponent<Candy>();
    EXPECT_TRUE(GameBoard::DoubleChainCheck(corner, at(0, 0), nullptr, nullptr, at(1, 1)));
    EXPECT_FALSE(GameBoard::DoubleChainCheck(corner, at(2, 0), nullptr, nullptr, at(1, 1))) << "another colour";
    // The piece at (1, 2) has the right colour but lies horizontally, so it cannot join along the
    // vertical axis.
    EXPECT_FALSE(GameBoard::DoubleChainCheck(corner, at(0, 0), nullptr, nullptr, at(1, 2))) << "lies across";
    EXPECT_FALSE(GameBoard::DoubleChainCheck(corner, at(0, 0), nullptr, nullptr, nullptr));
    // The vertical partner now sits in the first pair and the horizontal one in the second, and
    // the answer must stay the same.
    EXPECT_TRUE(GameBoard::DoubleChainCheck(corner, nullptr, at(1, 1), at(0, 0), nullptr)) << "any pair order";
}
