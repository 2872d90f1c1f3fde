// The board lab: its view of the board (groups, the fall after a removal), its players'
// choices, the stall detector, the board lists of its command line, and a whole match driven
// on a tiny board.

#include <gtest/gtest.h>

#include "board_game.hpp"
#include "lab/board_grid.hpp"
#include "lab/lab_match.hpp"
#include "lab/lab_options.hpp"
#include "lab/lab_report.hpp"
#include "lab/players.hpp"
#include "lab/stall_detector.hpp"

namespace vorlen::testing {
namespace {

using lab::BoardGrid;
using lab::CellRef;

// Builds the scene text that the match tests below hand to game.load: the controller and the
// selection counter, then the given rows as cells starting at 0 192.
std::string board(const std::vector<std::string>& rows) {
    std::string text = "objects\n  QparametrosIniciales 0 0\n  QcontadorSeleccion 0 0\ncells 0 192\n";
    for (const auto& r : rows) text += "  " + r + "\n";
    return text;
}

// The groups of a grid as text: each cell by the size of its group ('.' for none, 9 at most).
std::string groupSizes(const BoardGrid& grid) {
    // Cells that belong to no group keep their dot, so a gem without an equal neighbour looks the
    // same as a floor or a special piece. The cap at 9 keeps one character per cell.
    std::vector<std::string> out(grid.rows(), std::string(grid.columns(), '.'));
    for (const lab::Group& g : grid.groups())
        for (const CellRef& c : g.cells)
            out[c.row][c.column] = static_cast<char>('0' + std::min<size_t>(9, g.cells.size()));
    std::string joined;
    for (const auto& r : out) joined += r + "/";
    return joined;
}

// Ends every row with a slash, the same form groupSizes gives, so a grid and its sizes can be read
// side by side.
std::string joined(const std::vector<std::string>& rows) {
    std::string out;
    for (const auto& r : rows) out += r + "/";
    return out;
}

TEST(LabGrid, GroupsJoinSideBySideNeverAcrossCornersOrSpecialPieces) {
    struct Case {
        std::vector<std::string> grid;
        std::string sizes;
    };
    // In the first case the three 0s and the four 1s form groups and the lone 2 stays a dot, hence
    // "3344/3.44/". In the second, equal gems meet only at corners. In the third, the 0s on both
    // sides of the grenade join through the row beneath, five in all, without the grenade itself.
    const Case cases[] = {
        {{"0011", "0211", "####"}, "3344/3.44/..../"},
        {{"01", "10", "##"}, "../../../"},
        {{"0G0", "000", "###"}, "5.5/555/.../"},
        {{"2$2", "S2U", "###"}, ".../.../.../"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(groupSizes(BoardGrid::fromText(c.grid)), c.sizes) << joined(c.grid);
}

TEST(LabGrid, PiecesFallIntoTheCellsARemovalEmptiesAndFloorsStay) {
    const BoardGrid grid = BoardGrid::fromText({"012", "G33", "#3#", ".4."});
    // A CellRef is column first, then row. The three 3s go: in column 1 the 1 falls two rows, into
    // the gap between the floors, and in column 2 the 2 falls one. The 4 under the emptied cell
    // stays where it is.
    const BoardGrid after = grid.afterRemoval({{1, 1}, {2, 1}, {1, 2}});
    EXPECT_EQ(joined(after.toText()), "0../G.2/#1#/.4./");
    // A supply sinks with the pieces; each removed cell under it counts once.
    const BoardGrid supply = BoardGrid::fromText({"U1", "01", "01", "##"});
    // The supply stands in column 0, so the removed cells in rows 1 and 2 below it count; the one
    // in column 1 has no supply above it. That makes 2.
    EXPECT_EQ(supply.clearedBelowSupplies({{0, 1}, {0, 2}, {1, 1}}), 2);
}

TEST(LabPlayers, GreedyTakesTheLargestGroupTheBetterPlayerWeighsMissionsAndRows) {
    core::MatchState s;
    // The groups are four 0s, five 1s, four 2s and two 3s. Greedy names its group by the topmost,
    // leftmost cell of the 1s, column 2 of row 0.
    const BoardGrid grid = BoardGrid::fromText({"00111", "00221", "33221", "#####"});
    const auto greedy = lab::GreedyPlayer().choose(grid, s);
    ASSERT_TRUE(greedy);
    EXPECT_EQ(greedy->expected, 5);  // the 1s
    EXPECT_EQ(greedy->cell, (CellRef{2, 0}));

    // Holding back colour 1 turns the better player to the 0s or the 2s, four gems each.
    s.mission(3) = {1, 3};
    const auto restrained = lab::BetterPlayer().choose(grid, s);
    ASSERT_TRUE(restrained);
    EXPECT_EQ(restrained->kind, lab::Move::Kind::Group);
    // Only the size is checked, since the 0s and the 2s tie at four. It rules out both the five 1s
    // and the pair of 3s.
    EXPECT_EQ(restrained->expected, 4);

    // A grenade on a full row beats a pair.
    core::MatchState plain;
    const BoardGrid row = BoardGrid::fromText({"0123401234", "12340G2340", "##########"});
    const auto grenade = lab::BetterPlayer().choose(row, plain);
    ASSERT_TRUE(grenade);
    EXPECT_EQ(grenade->kind, lab::Move::Kind::Grenade);
    EXPECT_EQ(grenade->cell, (CellRef{5, 1}));

    // A coin costs no move and goes first; nothing at all to do is no move.
    EXPECT_EQ(lab::BetterPlayer().choose(BoardGrid::fromText({"00$", "###"}), plain)->kind,
              lab::Move::Kind::Coin);
    // With no two equal gems side by side and no special piece, both players return an empty
    // optional, which callers must test before they read a move.
    EXPECT_FALSE(lab::BetterPlayer().choose(BoardGrid::fromText({"012", "###"}), plain));
    EXPECT_FALSE(lab::GreedyPlayer().choose(BoardGrid::fromText({"012", "###"}), plain));
}

TEST(LabStalls, ThreeHundredFramesWithNothingToDoAndNoEndScreenAreAStall) {
    lab::StallDetector d;
    // Stops one frame short of the limit, so that a single further idle frame would report a
    // stall. The frame after it breaks the run instead.
    for (int i = 0; i < lab::StallDetector::kStallFrames - 1; ++i) EXPECT_FALSE(d.frame(false, false));
    // Something to do starts the count again; so does an end screen.
    EXPECT_FALSE(d.frame(false, true));
    for (int i = 0; i < lab::StallDetector::kStallFrames - 1; ++i) d.frame(false, false);
    EXPECT_FALSE(d.frame(true, false));
    // After the end screen a whole new run is needed: the first kStallFrames - 1 frames stay quiet
    // and only the next one reports.
    for (int i = 0; i < lab::StallDetector::kStallFrames - 1; ++i) EXPECT_FALSE(d.frame(false, false));
    EXPECT_TRUE(d.frame(false, false));
}

TEST(LabOptions, BoardListsNamesRangesAndEverything) {
    struct Case {
        std::string text;
        std::vector<std::string> boards;
    };
    // Ranges include both ends, and the second end may repeat the board's name or give just the
    // number. A range from a board to itself is that one board.
    const Case good[] = {
        {"Nivel3", {"Nivel3"}},
        {"Nivel88-Nivel89,Competicion4-5", {"Nivel88", "Nivel89", "Competicion4", "Competicion5"}},
        {"Desafio8-8", {"Desafio8"}},
    };
    for (const Case& c : good) {
        std::vector<std::string> out;
        std::string error;
        EXPECT_TRUE(lab::parseBoardList(c.text, out, error)) << c.text << ": " << error;
        EXPECT_EQ(out, c.boards) << c.text;
    }
    std::vector<std::string> all;
    std::string error;
    ASSERT_TRUE(lab::parseBoardList("all", all, error));
    // 102 is 89 + 5 + 8, the highest Nivel, Competicion and Desafio numbers accepted above.
    EXPECT_EQ(all.size(), 102u);
    // Covers numbers outside a family, a range that runs backwards or crosses families, an unknown
    // name, an empty list, a range without its end and an empty entry between commas. One bad
    // entry refuses the whole list.
    for (const char* bad : {"Nivel0", "Nivel90", "Nivel5-Nivel2", "Nivel1-Competicion2", "Desafio9",
                            "Level1", "", "Nivel1-", "Nivel1,,Nivel2"}) {
        std::vector<std::string> out;
        EXPECT_FALSE(lab::parseBoardList(bad, out, error)) << bad;
    }
}

TEST(LabOptions, BadCommandLinesAreRefused) {
    // In order: an unknown player, a seed that is no number, a frame limit of zero, an option
    // without its value, a board out of range and an unknown option. Each has to leave a message
    // as well as fail.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--player", "lucky"}, {"--seeds", "1,x"}, {"--frames", "0"}, {"--frames"},
             {"--boards", "Nivel100"}, {"--fast"}}) {
        lab::LabOptions options;
        std::string error;
        EXPECT_FALSE(lab::parseLabOptions(args, options, error)) << args.front();
        EXPECT_FALSE(error.empty());
    }
    lab::LabOptions options;
    std::string error;
    ASSERT_TRUE(lab::parseLabOptions({"--player", "greedy", "--seeds", "4,5", "--frames", "900"},
                                     options, error));
    EXPECT_EQ(options.player, "greedy");
    EXPECT_EQ(options.seeds, (std::vector<std::uint64_t>{4, 5}));
    EXPECT_EQ(options.frames, 900);
    // No --boards was given, so the list holds every board, as "all" does.
    EXPECT_EQ(options.boards.size(), 102u);
}

TEST(LabReport, StarsAndTheMedianRatioComeFromTheScoreAgainstTheTarget) {
    lab::BoardReport r{"Nivel7", {}};
    // Against a target of 1000 the ratios are 0.4, 1.0 and 2.5. Meeting the target exactly already
    // earns two stars, and 2.5 times the target earns no more. Frames copy the score, so both
    // medians come from the middle match.
    for (int puntos : {400, 1000, 2500}) {
        lab::MatchResult m;
        m.puntos = puntos;
        m.objetivoPuntos = 1000;
        m.frames = puntos;
        r.matches.push_back(m);
    }
    // A stalled match keeps its stars and its place in the medians; the stall is only counted
    // beside them.
    r.matches[2].stalled = true;
    EXPECT_EQ(r.stars(), (std::vector<int>{0, 2, 2}));
    EXPECT_DOUBLE_EQ(r.medianRatio(), 1.0);
    EXPECT_EQ(r.medianFrames(), 1000);
    EXPECT_EQ(r.stalls(), 1);
    EXPECT_EQ(lab::markdownTable({r}),
              "| Board | Target | Stars by seed | Median score / target | Median frames | Stalls | "
              "Frame limit hit |\n|---|---:|---|---:|---:|---:|---:|\n"
              "| Nivel7 | 1000 | 0 2 2 | 1.00 | 1000 | 1 | 0 |\n");
    // The first list names boards where no seed earned a star, and two seeds did here. A single
    // stalled match is enough to put the board in the second.
    EXPECT_EQ(lab::summary({r}), "no star on any seed: none\nstalled: Nivel7\n");
}

TEST(LabMatch, ABoardWithNoGroupAndNoEndScreenStalls) {
    BoardGame game;
    game.load(board({"oooo", "####"}));
    // Four different colours in one row leave no group to light.
    game.paint({"0123"});
    game.state.pausa = false;
    lab::MatchResult result;
    lab::driveMatch(*game.rt, lab::GreedyPlayer(), 2000, result);
    EXPECT_TRUE(result.stalled);
    EXPECT_FALSE(result.ended);
    EXPECT_FALSE(result.capped);
    EXPECT_EQ(result.moves, 0);
    // The board is settled from the first frame on, and nothing is ever there to do.
    EXPECT_EQ(result.frames, lab::StallDetector::kStallFrames);
}

TEST(LabMatch, AGrenadeThePlayerLeavesAloneIsStillAMoveTheBoardOffers) {
    BoardGame game;
    game.load(board({"oGo", "###"}));
    game.paint({"0.1"});
    game.state.pausa = false;
    lab::MatchResult result;
    // Greedy plays only groups and never touches the grenade, yet the grenade counts as something
    // to do and keeps resetting the stall count. The limit of 400 has to stay above kStallFrames,
    // or the cap would come first and the test would prove nothing.
    lab::driveMatch(*game.rt, lab::GreedyPlayer(), 400, result);
    EXPECT_FALSE(result.stalled);
    EXPECT_TRUE(result.capped);
    EXPECT_EQ(result.frames, 400);
}

TEST(LabMatch, ThePlayerLightsAGroupAndBlastsItWithTwoTaps) {
    BoardGame game;
    game.load(board({"oooo", "oooo", "####"}));
    // The three 0s at the top left are the only group, so the first move is certain.
    game.paint({"0001", "1234"});
    game.state.pausa = false;
    game.state.explosiones = 1;
    lab::MatchResult result;
    lab::driveMatch(*game.rt, lab::GreedyPlayer(), 2000, result);
    EXPECT_GE(result.moves, 1);
    // Lighting the group costs nothing; the second tap, which detonates it, takes one from
    // explosiones. The two taps are thus a single move.
    EXPECT_EQ(game.state.explosiones, 1 - result.moves);
    // Three gems at 10 points each give 30, the least the first move can bring.
    EXPECT_GE(result.puntos, 30);
}

}  // namespace
}  // namespace vorlen::testing
