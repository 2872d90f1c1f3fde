// The monkey's check of the falls: the rests over a hole that the rules allow, and one they do
// not.

#include "falls_check.hpp"

#include <gtest/gtest.h>

#include <string>

#include "../board_game.hpp"
#include "core/cell_index.hpp"
#include "tools/ray_launchers.hpp"
#include "tools/scimitar.hpp"

namespace vorlen::testing {
namespace {

const char* const kBoard =
    "objects\n  QparametrosIniciales 0 0\ncells 0 192\n  oooo\n  oooo\n  oooo\n  ####\n";

// Frames played with the check after each: its first complaint, or "" when it has none.
std::string playChecked(BoardGame& game, FallsCheck& check, int frames) {
    for (int i = 0; i < frames; ++i) {
        check.beforeFrame(false);
        game.step();
        const std::string complaint = check.afterFrame(*game.rt);
        if (!complaint.empty()) return complaint;
    }
    return "";
}

TEST(FallsCheck, PiecesOverARayOrASlashRestThereForTheFrameOfTheCut) {
    // A ray or a slash removes in the collisions, after every piece has had its update: the
    // pieces over the cut end that frame at rest over the hole and fall in the next one.
    for (const bool ray : {true, false}) {
        BoardGame game;
        game.load(kBoard);
        game.state.pausa = 0;
        FallsCheck check;
        EXPECT_EQ(playChecked(game, check, 60), "");  // the board stands still
        // Along the second row from the board's left edge.
        if (ray)
            game.rt->create<tools::QrayoMuerte>(0, 288);
        else
            game.rt->create<tools::QfiloScimitar>(0, 288);
        check.beforeFrame(false);
        game.step();
        EXPECT_EQ(check.afterFrame(*game.rt), "") << (ray ? "ray" : "slash");
        EXPECT_EQ(game.at(0, 1), nullptr);  // the cut
        EXPECT_NE(game.at(0, 0), nullptr);  // the gem over it, still at rest
        EXPECT_FALSE(game.at(0, 0)->caer);
        EXPECT_EQ(playChecked(game, check, 30), "") << (ray ? "ray" : "slash");
        for (int c = 0; c < 4; ++c) EXPECT_NE(game.at(c, 1), nullptr) << c;  // filled again
    }
}

TEST(FallsCheck, PiecesOverADetonationHangWhileItsGemsWait) {
    BoardGame game;
    game.load(kBoard);
    game.state.pausa = 0;
    game.state.explosiones = 5;
    game.paint({"0123", "1230", "4455"});
    FallsCheck check;
    EXPECT_EQ(playChecked(game, check, 5), "");
    // The first tap lights the pair, the second sets it off: the gems above hang over it.
    check.beforeFrame(true);
    game.tapCell(0, 2);
    EXPECT_EQ(check.afterFrame(*game.rt), "");
    EXPECT_EQ(playChecked(game, check, 3), "");
    check.beforeFrame(true);
    game.tapCell(1, 2);
    EXPECT_EQ(check.afterFrame(*game.rt), "");
    EXPECT_EQ(playChecked(game, check, 40), "");
    EXPECT_EQ(game.state.puntos, 20);
}

TEST(FallsCheck, ASecondTapHoldsTheFallsFromTheStartOfItsFrame) {
    // After a ray the pieces over its cut, and the new ones at the entry row, stand over empty
    // cells; a second tap in the next frame sets a lit pair off in the input, so its gems wait
    // to be removed before the pieces that update after them have looked: those hang over their
    // holes for that frame.
    BoardGame game;
    game.load(kBoard);
    game.state.pausa = 0;
    game.state.explosiones = 5;
    game.paint({"0123", "1230", "4455"});
    FallsCheck check;
    EXPECT_EQ(playChecked(game, check, 5), "");
    check.beforeFrame(true);
    game.tapCell(2, 2);
    EXPECT_EQ(check.afterFrame(*game.rt), "");
    EXPECT_EQ(playChecked(game, check, 3), "");
    game.rt->create<tools::QrayoMuerte>(0, 288);  // along the second row
    check.beforeFrame(false);
    game.step();
    EXPECT_EQ(check.afterFrame(*game.rt), "");
    const core::Qgema* entering = core::piezaEnCelda(*game.rt, 0, core::kEntryY);
    ASSERT_NE(entering, nullptr);
    check.beforeFrame(true);
    game.tapCell(3, 2);
    EXPECT_EQ(check.afterFrame(*game.rt), "");
    EXPECT_EQ(core::piezaEnCelda(*game.rt, 0, core::kEntryY), entering);  // it hung
    EXPECT_EQ(playChecked(game, check, 40), "");
    EXPECT_EQ(game.state.puntos, 20);
}

TEST(FallsCheck, APieceThatStaysOverAHoleWhileNothingHoldsTheFallsIsReported) {
    BoardGame game;
    game.load(kBoard);
    game.state.pausa = 0;
    FallsCheck check;
    EXPECT_EQ(playChecked(game, check, 60), "");
    game.rt->create<tools::QrayoMuerte>(0, 288);  // a cut under the top row
    check.beforeFrame(false);
    game.step();
    EXPECT_EQ(check.afterFrame(*game.rt), "");
    // In the next frame the gem over the cut falls into it; put it back, as if it had not.
    check.beforeFrame(false);
    game.step();
    core::Qgema* fallen = game.at(0, 1);
    ASSERT_NE(fallen, nullptr);
    EXPECT_TRUE(fallen->caer);
    core::movePiece(*fallen, 0, 192);
    fallen->caer = false;
    EXPECT_EQ(check.afterFrame(*game.rt),
              "Qgema at 0, 192 stayed over the hole below it in a frame in which nothing held "
              "the falls");
}

}  // namespace
}  // namespace vorlen::testing
