#pragma once
// The game's real menu scenes and types for tests, with helpers to tap an object, press a key
// and read the save file.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "menus/game_setup.hpp"
#include "platform/ini_file.hpp"
#include "progress/save_file.hpp"
#include "test_game.hpp"

namespace vorlen::testing {

// Stands for the competition pop-up while the game has none of its own.
class MenuCompeticionDePrueba final : public platform::Object {
    VORLEN_OBJECT(MenuCompeticionDePrueba, platform::Object)
};

struct MenuGame : TestGame {
    MenuGame() {
        menus::registerTypes(types);
        if (!types.known("QmenuCompeticion"))
            types.add("QmenuCompeticion", &MenuCompeticionDePrueba::typeInfo(),
                      [] { return std::make_unique<MenuCompeticionDePrueba>(); });
        std::vector<std::string> warnings;
        std::string error;
        EXPECT_TRUE(menus::buildScenes(scenes, types, VORLEN_TEST_ASSET_DIR, warnings, error))
            << error;
        config.ratePageUrl = "https://vorlen.example.org/rate";
        // The reseeds "from the clock" are then reproducible.
        random.setSeedFixed(true);
    }

    // The wipe that opens a menu scene lives for 21 frames.
    void pastWipe() { frames(21); }

    template <class T>
    T& only() {
        T* o = rt->first<T>();
        if (o == nullptr) throw std::runtime_error(std::string("no ") + T::typeInfo().name);
        return *o;
    }

    // Taps the middle of an object's picture.
    void tapOn(const platform::Object& o) {
        platform::Box b;
        ASSERT_TRUE(o.box(b)) << o.type().name << " has no picture";
        tap((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    }

    // Presses a key in the next frame and releases it in the one after.
    void press(platform::Key key) {
        platform::InputEvent down;
        down.frame = rt->frameNumber() + 1;
        down.kind = platform::InputEvent::KeyDown;
        down.key = key;
        frame({down});
        platform::InputEvent up = down;
        up.frame = rt->frameNumber() + 1;
        up.kind = platform::InputEvent::KeyUp;
        frame({up});
    }

    int cues(int id) const {
        int n = 0;
        for (const auto& c : soundOut.calls)
            n += c == "sound " + std::to_string(id) + " 10" ? 1 : 0;
        return n;
    }

    double saved(std::string_view section, std::string_view key) {
        saves.open(progress::kSaveFile);
        const double v = saves.readReal(section, key, -1);
        saves.close();
        return v;
    }
    void save(std::string_view section, std::string_view key, double value) {
        saves.open(progress::kSaveFile);
        saves.writeReal(section, key, value);
        saves.close();
    }
};

}  // namespace vorlen::testing
