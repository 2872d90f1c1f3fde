// The supply pipe: a crate runs its path at 2 px a frame from where the pipe was placed and
// starts again at the top when it reaches the mouth; the pipe changes nothing in the match.

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "board_game.hpp"
#include "match/end_screens.hpp"
#include "pieces/tuberia_suministros.hpp"
#include "platform/dump.hpp"

namespace vorlen::testing {
namespace {

using pieces::QtuberiaSuministros;

// Where the crate of a pipe placed at each point stands, frame after frame.
std::vector<std::vector<platform::Point>> crateWalk(const std::vector<platform::Point>& places,
                                                    int frames) {
    BoardGame game;
    std::string text = "objects\n  QparametrosIniciales 0 0\n";
    for (const platform::Point& p : places)
        text += "  QtuberiaSuministros " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
    // Every board has its grid; one floor cell far below where any pipe stands.
    game.load(text + "cells 0 1600\n  #\n");
    std::vector<QtuberiaSuministros*> pipes;
    game.rt->forEach<QtuberiaSuministros>([&](QtuberiaSuministros& t) { pipes.push_back(&t); });
    EXPECT_EQ(pipes.size(), places.size());
    std::vector<std::vector<platform::Point>> walk(pipes.size());
    for (int f = 0; f <= frames; ++f) {
        for (size_t i = 0; i < pipes.size(); ++i)
            walk[i].push_back({pipes[i]->x - places[i].x, pipes[i]->y - places[i].y});
        game.step();
    }
    return walk;
}

double distance(platform::Point a, platform::Point b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

TEST(SupplyPipe, TheCrateRunsThePathAtTwoPixelsAFrameFromWhereThePipeStands) {
    const std::vector<platform::Point>& path = pieces::pathTuberiaSuministros();
    ASSERT_GE(path.size(), 2u);
    // The path is laid from the pipe's place: it begins there, comes down 68 px, bends left
    // and ends at the mouth, 118 px left and 88 px down.
    EXPECT_EQ(path.front().x, 0);
    EXPECT_EQ(path.front().y, 0);
    EXPECT_EQ(path.back().x, -118);
    EXPECT_EQ(path.back().y, 88);

    const auto walk = crateWalk({{576, -24}}, 420)[0];
    struct Case {
        int frame;
        double dx, dy;
    };
    // The straight stretches, where 2 px a frame is exact: down from the top, then along to
    // the mouth after the bend (68 px down, 31.33 px of bend, so 0.67 px along at frame 50).
    const double bend = 12 * 20 * std::sin(std::acos(-1.0) / 24);  // six chords of 15 degrees
    const double along50 = 100 - 68 - bend;
    const Case cases[] = {
        {0, 0, 0},
        {1, 0, 2},
        {2, 0, 4},
        {34, 0, 68},
        {50, -20 - along50, 88},
        {51, -22 - along50, 88},
        {98, -116 - along50, 88},
        // 198 px are past the end (197.33 px): the crate is back at the top, 0.67 px down.
        {99, 0, along50},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(walk[static_cast<size_t>(c.frame)].x, c.dx, 1e-9) << "frame " << c.frame;
        EXPECT_NEAR(walk[static_cast<size_t>(c.frame)].y, c.dy, 1e-9) << "frame " << c.frame;
    }
    // Every frame but the one that starts the path again moves the crate 2 px (a little less
    // in a straight line where it turns a corner of the bend); it never stops.
    int restarts = 0;
    for (size_t f = 1; f < walk.size(); ++f) {
        const double step = distance(walk[f - 1], walk[f]);
        if (step > 2 + 1e-9) {
            ++restarts;
            EXPECT_NEAR(walk[f].x, 0, 1e-9) << "frame " << f << " starts again at the top";
            EXPECT_LT(walk[f].y, 2) << "frame " << f;
            EXPECT_NEAR(walk[f - 1].y, 88, 1e-9) << "frame " << f << " left from the mouth";
        } else {
            EXPECT_GT(step, 1.98) << "frame " << f;
        }
    }
    // 420 frames are 840 px: four times round the 197.33 px path.
    EXPECT_EQ(restarts, 4);
}

TEST(SupplyPipe, EveryPipeWalksTheSameRoundFromItsOwnPlace) {
    const auto walks = crateWalk({{576, -24}, {100, 300}, {-40, 900}}, 250);
    ASSERT_EQ(walks.size(), 3u);
    for (size_t f = 0; f < walks[0].size(); ++f)
        for (size_t i = 1; i < walks.size(); ++i) {
            EXPECT_NEAR(walks[i][f].x, walks[0][f].x, 1e-9) << "frame " << f;
            EXPECT_NEAR(walks[i][f].y, walks[0][f].y, 1e-9) << "frame " << f;
        }
}

// A supply board of two columns: a supply on a block of four gems over the floor, an exit
// under the floor, and, where asked, a pipe laid across the gems and the exit.
std::string supplyBoard(bool withPipe) {
    std::string text =
        "objects\n  QparametrosIniciales 0 0\n"
        "cells 0 192\n  U.\n  oo\n  oo\n  ##\n"
        "objects\n  object76 0 448\n";
    if (withPipe) text += "  QtuberiaSuministros 96 240\n";
    return text;
}

// A frame's dump without the pipe and without object ids (the pipe takes one, so the objects
// made after it have ids one higher).
std::string withoutPipe(const std::string& dump) {
    static const std::regex pipe(R"(,?\{"id":\d+,"type":"QtuberiaSuministros"[^{}]*\{\}\})");
    static const std::regex id(R"("id":\d+,)");
    return std::regex_replace(std::regex_replace(dump, pipe, ""), id, "");
}

// Plays the board: the block lit by a tap where the pipe's crate passes, blasted, the supply
// sunk to its exit and delivered as the last one, which ends the match.
std::vector<std::string> playSupplyBoard(bool withPipe) {
    BoardGame game;
    game.load(supplyBoard(withPipe));
    game.state.pausa = 0;
    game.state.explosiones = 5;
    game.state.suministros = 0;
    game.paint({"..", "00", "00"});
    std::vector<std::string> dumps;
    auto play = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            game.step();
            dumps.push_back(platform::dumpState(*game.rt));
        }
    };
    play(23);
    if (withPipe) {
        // The tap lands on the crate as well as on the gem under it.
        const auto* pipe = game.rt->first<QtuberiaSuministros>();
        EXPECT_NE(pipe, nullptr);
        EXPECT_TRUE(pipe != nullptr && pipe->contains(96, 288));
    }
    game.tapAt(96, 288);
    dumps.push_back(platform::dumpState(*game.rt));
    play(2);
    game.tapAt(96, 288);
    dumps.push_back(platform::dumpState(*game.rt));
    play(120);
    EXPECT_EQ(game.state.puntos, 10 + 10 + 10 + 20 + 1000) << (withPipe ? "with" : "without");
    EXPECT_TRUE(match::endScreenExists(*game.rt)) << (withPipe ? "with" : "without");
    return dumps;
}

TEST(SupplyPipe, AMatchPlaysTheSameWithAndWithoutIt) {
    const std::vector<std::string> with = playSupplyBoard(true);
    const std::vector<std::string> without = playSupplyBoard(false);
    ASSERT_EQ(with.size(), without.size());
    for (size_t f = 0; f < with.size(); ++f) {
        ASSERT_NE(with[f].find("QtuberiaSuministros"), std::string::npos) << "frame " << f;
        ASSERT_EQ(withoutPipe(with[f]), withoutPipe(without[f])) << "frame " << f;
    }
}

TEST(SupplyPipe, TheStandardLayoutOfASupplyBoardEndsWithOne) {
    // The layout a board plays when its file fails to load.
    const struct {
        const char* scene;
        int pipes;
    } cases[] = {{"Nivel15", 1}, {"Competicion4", 1}, {"Nivel16", 0}, {"Desafio1", 0}};
    for (const auto& c : cases) {
        const platform::SceneDefinition scene = menus::standardBoard(c.scene);
        int pipes = 0;
        for (const platform::PlacedObject& o : scene.objects)
            pipes += o.type == "QtuberiaSuministros";
        EXPECT_EQ(pipes, c.pipes) << c.scene;
        if (c.pipes > 0) {
            EXPECT_EQ(scene.objects.back().type, "QtuberiaSuministros") << c.scene;
        }
    }
}

}  // namespace
}  // namespace vorlen::testing
