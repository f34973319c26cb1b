/*
 * Runs the horizontal, vertical and L-shaped detectors over small boards written as text and
 * compares what they find with text. A fixture builds the board, each detector reads it without
 * changing the expected results of the others, and Describe turns the matches into one string.
 * Order is part of the expectation, both of the matches and of the cells within them.
 */
#include <gtest/gtest.h>

#include "BoardFixture.h"

using namespace Quillfen::Game::Common;
using QuillfenTest::BoardFixture;

namespace {

std::string Describe(const BoardFixture& f, const std::vector<Match>& matches) {
    std::string out;
    for (const Match& m : matches) {
        if (!out.empty()) out += " | ";
        out += m.type == MatchType::Horizontal ? "H " : m.type == MatchType::Vertical ? "V " : "L ";
        out += f.Cells(m.tiles);
    }
    return out;
}

// An empty string in one of the last three fields means that detector must find nothing on the
// board.
struct DetectorCase {
    const char* name;
    const char* board;
    const char* horizontal;
    const char* vertical;
    const char* lShaped;
};

}  // namespace

TEST(MatchDetectors, FindEveryRunAndCorner) {
    // Cells are x,y from the top left. An L lists its corner, the horizontal neighbour, the
    // vertical neighbour, then the rest of the arms. The plus has its corner at 1,1 with two
    // neighbours on each axis, so 2 x 2 = 4 corners come out, right before left and below before
    // above.
    const DetectorCase cases[] = {
        {"five in a row is one match", "B- B- B- B- B-", "H 0,0 1,0 2,0 3,0 4,0", "", ""},
        {"a different colour splits a row", "B- B- B- R- B- B- B-", "H 0,0 1,0 2,0 | H 4,0 5,0 6,0", "", ""},
        {"a link standing across the row breaks it", "B- B| B-", "", "", ""},
        {"a double link joins both ways", "B- B+ B-", "H 0,0 1,0 2,0", "", ""},
        {"two are not a run", "B- B- R-", "", "", ""},
        {"too narrow for a row", "B- B-\nB- B-", "", "", ""},
        {"a colour bomb splits the row", "B- B- ** B- B- B-", "H 3,0 4,0 5,0", "", ""},
        {"striped and wrapped links count as their colour", "Bh B- Bw", "H 0,0 1,0 2,0", "", ""},
        {"blockers, holes and empty cells end runs", "B- B- PL B- B- ## B- B- .. B-", "", "", ""},
        {"columns", "B|\nB|\nB|\nR|", "", "V 0,0 0,1 0,2", ""},
        {"a column of horizontal links is no run", "B-\nB-\nB-", "", "", ""},
        {"the smallest L", "B+ B-\nB| ..", "", "", "L 0,0 1,0 0,1"},
        {"the horizontal neighbour must lie horizontally", "B+ B|\nB| ..", "", "", ""},
        {"an L of five in corner, neighbours, then arms order", "B+ B- B-\nB| .. ..\nB| .. ..", "H 0,0 1,0 2,0",
         "V 0,0 0,1 0,2", "L 0,0 1,0 0,1 2,0 0,2"},
        {"a plus gives four corners", ".. B| ..\nB- B+ B-\n.. B| ..", "H 0,1 1,1 2,1", "V 1,0 1,1 1,2",
         "L 1,1 2,1 1,2 | L 1,1 2,1 1,0 | L 1,1 0,1 1,2 | L 1,1 0,1 1,0"},
        {"a double link next to a double link", "B+ B+\nB| B|", "", "", "L 0,0 1,0 0,1 | L 1,0 0,0 1,1"},
        {"arms stop at another colour", "R- B+ B- R-\n.. B| .. ..\n.. R| .. ..", "", "", "L 1,0 2,0 1,1"},
        {"arms run to the board edge", "B+ B- B- B-\nB| .. .. ..", "H 0,0 1,0 2,0 3,0", "", "L 0,0 1,0 0,1 2,0 3,0"},
    };
    for (const auto& c : cases) {
        BoardFixture f(c.board);
        // Names the failing row of the table, since the three checks below are shared by all of
        // them.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Describe(f, f.board->horizontalMatchDetector.DetectMatches(*f.board)), c.horizontal);
        EXPECT_EQ(Describe(f, f.board->verticalMatchDetector.DetectMatches(*f.board)), c.vertical);
        EXPECT_EQ(Describe(f, f.board->lShapedMatchDetectorChains.DetectMatches(*f.board)), c.lShaped);
    }
}
