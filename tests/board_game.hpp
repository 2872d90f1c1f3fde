#pragma once
// A board for tests: a tiny board file, a seed, the game's real object types, and helpers to
// give gems known colours and to read the board back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/gema.hpp"
#include "core/present/sound.hpp"
#include "menus/board_scenes.hpp"
#include "menus/game_setup.hpp"
#include "test_game.hpp"

namespace vorlen::testing {

struct BoardGame : TestGame {
    double gridX = 0, gridY = 192;
    // Taps as a quick click or a touchpad tap gives them: down and up in the same frame.
    bool quickClicks = false;

    BoardGame() { menus::registerTypes(types); }

    // Parses a board file into a scene named `name` and starts it. The file's grid must begin
    // with "cells X Y" matching gridX, gridY.
    platform::Runtime& load(const std::string& boardText, const std::string& name = "Prueba") {
        platform::SceneDefinition scene;
        scene.name = name;
        std::string error;
        EXPECT_TRUE(menus::parseBoardFile(boardText, name + ".board", types, scene, error)) << error;
        scenes.add(std::move(scene));
        return start(name);
    }

    // Gives the gems of the grid the colours drawn as digits, row by row from the grid's top
    // row; any other character leaves the cell as it is.
    void paint(const std::vector<std::string>& rows) {
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c) {
                const char ch = rows[r][c];
                if (ch < '0' || ch > '5') continue;
                core::Qgema* g = at(static_cast<int>(c), static_cast<int>(r));
                ASSERT_NE(g, nullptr) << "no piece at column " << c << " row " << r;
                g->color = ch - '0';
                g->showFrame(ch - '0');
            }
    }

    core::Qgema* at(int column, int row) const {
        core::Qgema* found = nullptr;
        rt->forEach<core::Qgema>([&](core::Qgema& p) {
            if (found == nullptr && p.x == gridX + column * 64 && p.y == gridY + row * 64) found = &p;
        });
        return found;
    }

    // A press at (x0, y0), then the touch held at (x1, y1) for a few frames and, unless told
    // otherwise, released: a scimitar's swipe.
    void swipe(double x0, double y0, double x1, double y1, bool release = true) {
        using E = platform::InputEvent;
        const long f = rt->frameNumber() + 1;
        frame({E{f, E::Down, x0, y0, 0, platform::Key::Back}});
        frame({E{f + 1, E::Move, x1, y1, 0, platform::Key::Back}});
        steps(2);
        if (release) frame({E{rt->frameNumber() + 1, E::Up, 0, 0, 0, platform::Key::Back}});
    }

    // Taps the centre of a grid cell (the screen has no camera on boards).
    void tapCell(int column, int row) { tapAt(gridX + column * 64 + 32, gridY + row * 64 + 32); }

    // Touch 0 down in the next frame and up in the one after, as a script's "tap" line; only
    // the first of the two frames runs here.
    void tapAt(double x, double y) {
        platform::InputEvent down;
        down.frame = rt->frameNumber() + 1;
        down.kind = platform::InputEvent::Down;
        down.x = x;
        down.y = y;
        platform::InputEvent up = down;
        up.kind = platform::InputEvent::Up;
        up.frame = down.frame + 1;
        // A release still owed by the last tap comes first, in this frame.
        std::vector<platform::InputEvent> events;
        for (platform::InputEvent e : pending_) {
            e.frame = down.frame;
            events.push_back(e);
        }
        events.push_back(down);
        if (quickClicks) {
            up.frame = down.frame;
            events.push_back(up);
        } else {
            pending_ = {up};
        }
        frame(events);
    }

    // Runs a frame, delivering the release of a tap made before.
    void step() {
        std::vector<platform::InputEvent> events;
        events.swap(pending_);
        frame(events);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) step();
    }

    int countFase(core::Phase fase) const {
        int n = 0;
        rt->forEach<core::Qgema>([&](core::Qgema& p) { n += p.fase == fase ? 1 : 0; });
        return n;
    }
    int cues(int id) const {
        int n = 0;
        for (const auto& c : soundOut.calls) n += c == "sound " + std::to_string(id) + " 10" ? 1 : 0;
        return n;
    }

private:
    std::vector<platform::InputEvent> pending_;
};

}  // namespace vorlen::testing
