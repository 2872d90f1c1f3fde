// The board screen as a player sees it, read back from the pictures the headless runner
// saves: what covers what, and what shows where.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board_game.hpp"
#include "core/board_geometry.hpp"
#include "core/contador_seleccion.hpp"
#include "core/ports.hpp"
#include "match/boosters.hpp"
#include "match/hud.hpp"
#include "match/hud_layout.hpp"
#include "platform/numbers.hpp"
#include "platform/sdl/host.hpp"

namespace vorlen::testing {
namespace {

using platform::Colour;

struct BoardScreen : BoardGame {
    std::unique_ptr<platform::OffscreenCanvas> shot;

    BoardScreen() {
        std::string error;
        shot = platform::createOffscreenCanvas(platform::AssetPaths{VORLEN_TEST_ASSET_DIR}, sprites,
                                               error);
        EXPECT_TRUE(shot) << error;
    }

    // Loads the board with the booster menu (made by the points panel) out of the way.
    void open(const std::string& objects, const std::vector<std::string>& rows) {
        std::string text = "objects\n  QparametrosIniciales 0 0\n" + objects + "cells 0 192\n";
        for (const auto& r : rows) text += "  " + r + "\n";
        load(text);
        rt->forEach<match::BoosterMenuPart>([](match::BoosterMenuPart& p) { p.remove(); });
        state.pausa = 0;
        state.explosiones = 5;
    }

    void draw() { rt->draw(shot->canvas()); }

    // The pixels of a box (right and bottom exclusive) for which `test` holds.
    int count(int left, int top, int right, int bottom, const std::function<bool(Colour)>& test) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += test(shot->pixel(x, y)) ? 1 : 0;
        return n;
    }
};

bool yellow(Colour c) {
    return c.r > 230 && c.g > 230 && c.b < 60;
}
bool black(Colour c) {
    return c.r == 0 && c.g == 0 && c.b == 0;
}

TEST(BoardScreen, TheCounterShowsItsYellowInTheTappedCellOverTheLitGems) {
    BoardScreen game;
    // The counter is made before the gems, as the points panel makes it.
    game.open("  QcontadorSeleccion 0 0\n", {"ooooo", "ooooo", "#####"});
    game.paint({"00000", "00000"});
    game.tapCell(1, 0);
    game.steps(6);
    ASSERT_EQ(game.state.seleccionadas, 10);
    game.draw();
    EXPECT_GT(game.count(64, 192, 128, 256, yellow), 30);
}

TEST(BoardScreen, NoPiecePixelShowsAboveTheBoardsTopEdge) {
    BoardScreen game;
    game.open("", {"ooooo", "#####"});
    // A gem on its way in, across the board's top edge.
    core::Qgema* entering = game.at(1, 0);
    entering->y = core::kBoardArea.top - 32;
    game.draw();
    const int top = static_cast<int>(core::kBoardArea.top);
    EXPECT_EQ(game.count(0, 0, 640, top, [](Colour c) { return !black(c); }), 0);
    EXPECT_GT(game.count(64, top, 128, top + 32, [](Colour c) { return !black(c); }), 500)
        << "the part of the gem inside the board shows";
}

// Feedback texts show over the HUD panels they start on and over pieces made after them.
TEST(BoardScreen, FloatingTextsShowOverTheHudAndOverPiecesThatFallInLater) {
    struct Case {
        const char* what;
        std::string objects;
        double x, y;
        platform::Box covered;  // where the text and what it must show over meet
    };
    const Case cases[] = {
        {"a survivor bonus on the points panel",
         "  QpanelPuntos 16 12\n",
         150,
         50,
         {150, 50, 210, 90}},
        {"the percentage bonus on the target bar's track",
         "  QbarraPuntos 76 124\n",
         match::kModePanel.x + 230,
         match::kModePanel.y + 100,
         {460, 126, 560, 152}},
        {"a points text under a gem that falls in", "", 0, 192, {10, 197, 58, 232}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoardScreen game;
        game.open(c.objects, {"ooooo", "#####"});
        game.state.puntos = 0;
        match::createFloatingText(*game.rt, c.x, c.y, "+8888", core::kYellow);
        core::Qgema& later = game.rt->create<core::Qgema>(0, core::kEntryY);
        later.y = 192;
        later.showFrame(1);  // the square, which fills its cell
        later.opacity = 1;
        game.draw();
        const platform::Box& b = c.covered;
        EXPECT_GT(game.count(static_cast<int>(b.left), static_cast<int>(b.top),
                             static_cast<int>(b.right), static_cast<int>(b.bottom), yellow),
                  30);
    }
}

// Beside the count, the points the move would score: the removal rules' points of the places
// in the move, each times the booster factor and rounded.
TEST(BoardScreen, TheCounterShowsThePointsTheMoveWouldScore) {
    struct Case {
        std::string row;
        double extraPoints;
        int count;
        const char* points;
    };
    const Case cases[] = {{"00111", 1, 2, "+20"}, {"00000", 1, 5, "+70"}, {"00000", 1.1, 5, "+77"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row + " x" + std::to_string(c.extraPoints));
        BoardScreen game;
        game.open("  QcontadorSeleccion 0 0\n", {"ooooo", "#####"});
        game.paint({c.row});
        game.state.extraPoints = c.extraPoints;
        game.tapCell(0, 0);
        game.steps(6);
        ASSERT_EQ(game.state.seleccionadas, c.count);
        platform::RecordingCanvas canvas;
        game.rt->draw(canvas);
        std::vector<std::string> texts;
        for (const auto& e : canvas.entries)
            if (e.kind == platform::RecordingCanvas::Entry::OutlinedText) texts.push_back(e.text);
        EXPECT_EQ(texts, (std::vector<std::string>{std::to_string(c.count), c.points}));
    }
}

// A lit gem glows in its colour round its picture; a resting one does not.
TEST(BoardScreen, LitGemsGlowRoundTheirCells) {
    BoardScreen game;
    game.open("", {"ooooo", "#####"});
    game.paint({"11022"});
    const auto lit = [](Colour c) { return c.b > 120 && c.g > 120; };
    // The gap between the two cyan squares and the green ball beside them, as a strip of the
    // cell edge where the gems' own pictures leave the tray bare.
    const auto edge = [&](int column) {
        return game.count(column * 64, 192, column * 64 + 4, 256, lit);
    };
    game.draw();
    const int before1 = edge(1), before3 = edge(3);
    game.tapCell(0, 0);
    game.steps(3);
    game.draw();
    EXPECT_GT(edge(1), before1 + 40) << "the lit pair glows";
    EXPECT_EQ(edge(3), before3) << "a resting pair does not";
}

// A big move ends on its summed score, large on the middle of the group; a small one does not.
TEST(BoardScreen, ABigMoveShowsItsSummedScoreOnTheGroup) {
    struct Case {
        std::vector<std::string> rows;
        bool climax;
    };
    const Case cases[] = {
        {{"000000", "000000", "111111"}, true},  // twelve gems
        {{"000111", "222333", "444555"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows[0]);
        BoardScreen game;
        game.open("  QpanelPuntos 16 12\n", {"oooooo", "oooooo", "oooooo", "######"});
        game.paint(c.rows);
        game.tapCell(0, 0);
        game.steps(8);
        game.tapCell(0, 0);
        const int before = game.state.puntos;
        std::vector<std::string> big;
        double x = 0, y = 0;
        for (int f = 0; f < 30; ++f) {
            game.step();
            platform::RecordingCanvas canvas;
            game.rt->draw(canvas);
            for (const auto& e : canvas.entries)
                if (e.kind == platform::RecordingCanvas::Entry::OutlinedText && e.font == 2 &&
                    e.text.rfind("+", 0) == 0) {
                    big.push_back(e.text);
                    x = e.x;
                    y = e.y;
                }
        }
        if (!c.climax) {
            EXPECT_TRUE(big.empty());
            continue;
        }
        ASSERT_FALSE(big.empty());
        EXPECT_EQ(big.back(), std::string("+").append(platform::formatNumber(game.state.puntos - before)));
        EXPECT_NEAR(x, 6 * 64 / 2, 1) << "centred on the group";
        EXPECT_GT(y, 192);
        EXPECT_LT(y, 192 + 2 * 64);
    }
}

}  // namespace
}  // namespace vorlen::testing
