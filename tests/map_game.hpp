#pragma once
// The world map for tests: the game's types, the map scene as the game defines it, and the
// 89 campaign boards as empty scenes for the play buttons to find.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/menu_scenes.hpp"
#include "menus/game_setup.hpp"
#include "menus/world_map.hpp"
#include "menus/popups.hpp"
#include "menus/scene_names.hpp"
#include "platform/canvas.hpp"
#include "platform/ini_file.hpp"
#include "progress/save_file.hpp"
#include "test_game.hpp"

namespace vorlen::testing {

struct MapGame : TestGame {
    MapGame() {
        menus::registerTypes(types);
        menus::defineWorldMap(scene("mapaMundi1"));
        for (int n = 1; n <= menus::kCampaignBoards; ++n) scene(menus::campaignSceneName(n));
    }

    // Keys written before the map starts, as a player's earlier sessions left them.
    void save(std::string_view section, const std::string& key, double value) {
        saves.open(progress::kSaveFile);
        saves.writeReal(section, key, value);
        saves.close();
    }
    double saved(std::string_view section, std::string_view key, double fallback = -1) {
        saves.open(progress::kSaveFile);
        const double v = saves.readReal(section, key, fallback);
        saves.close();
        return v;
    }
    void unlock(int board) {
        save(progress::Desbloqueos::kSection, progress::Desbloqueos::key(board), 1);
    }

    // The map once its opening wipe has gone: the nodes have read the save file and answer
    // taps.
    platform::Runtime& startMap(const std::string& language = "es") {
        this->language.setOverride(language);
        start("mapaMundi1");
        frame();
        const platform::TypeInfo* wipe = types.info("QtransicionDerecha");
        for (int i = 0; i < 60 && wipe != nullptr && rt->countOf(*wipe) > 0; ++i) frame();
        return *rt;
    }

    menus::QnivelBola* node(int board) const {
        for (menus::QnivelBola* n : rt->all<menus::QnivelBola>())
            if (n->numero() == board) return n;
        return nullptr;
    }
    menus::QnivelVista& cursor() const { return *rt->first<menus::QnivelVista>(); }

    // A scene point on the screen, through the camera as it stands.
    platform::Point onScreen(double x, double y) const {
        const platform::Camera& c = rt->camera();
        return {(x - c.x) * c.scale(), (y - c.y) * c.scale()};
    }
    platform::Point discOf(int board) const {
        const menus::QnivelBola* n = node(board);
        return onScreen(n->x + menus::kNodeCentreX, n->y + menus::kNodeCentreY);
    }
    // Touch 0 down on the node's disc in the next frame, up in the one after.
    void tapNode(int board) {
        const platform::Point p = discOf(board);
        tap(p.x, p.y);
    }
    void tapObject(const platform::Object& o, double dx = 20, double dy = 20) {
        const platform::Point p = onScreen(o.x + dx, o.y + dy);
        tap(p.x, p.y);
    }

    platform::InputEvent touch(platform::InputEvent::Kind kind, double x, double y,
                               int finger = 0) {
        platform::InputEvent e;
        e.frame = rt->frameNumber() + 1;
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.touch = finger;
        return e;
    }

    // Everything drawn in one picture of the current scene.
    std::vector<platform::RecordingCanvas::Entry> picture() {
        platform::RecordingCanvas canvas;
        rt->draw(canvas);
        return canvas.entries;
    }
    bool drewText(const std::string& text) {
        for (const auto& e : picture())
            if ((e.kind == platform::RecordingCanvas::Entry::OutlinedText ||
                 e.kind == platform::RecordingCanvas::Entry::Text) &&
                e.text == text)
                return true;
        return false;
    }
};

}  // namespace vorlen::testing
