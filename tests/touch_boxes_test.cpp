// Every button of the menu screens has a touch box a finger can hit: 72 x 72 logical pixels
// (44 CSS px on a 390-px-wide phone, the least that phone guidelines ask for), or, where its
// neighbours leave less, all the room up to them; and no two touch boxes overlap, so a tap
// never reaches two buttons.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "menu_game.hpp"
#include "menus/navigation.hpp"
#include "menus/player_name.hpp"
#include "menus/popups.hpp"
#include "menus/ranking.hpp"
#include "menus/sound_settings.hpp"
#include "menus/world_map.hpp"
#include "platform/sprites.hpp"

namespace vorlen::testing {
namespace {

constexpr double kFinger = menus::kTouchBoxSize;
constexpr double kScreenWidth = 640, kScreenHeight = 960;

struct TouchBox {
    std::string name;
    platform::Box box;  // on the screen
};

std::string describe(const TouchBox& t) {
    return t.name + " [" + std::to_string(t.box.left) + ", " + std::to_string(t.box.top) + ", " +
           std::to_string(t.box.right) + ", " + std::to_string(t.box.bottom) + ")";
}

bool overlap(const platform::Box& a, const platform::Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Whether a box grown to a finger's size, about its middle, in one direction, would reach
// another box or past the screen: its neighbours leave it no more room.
bool hemmedIn(const TouchBox& t, const std::vector<TouchBox>& all, bool across) {
    platform::Box grown = t.box;
    const double slack = 0.5;  // boxes that touch leave a gap under a pixel
    if (across) {
        const double more = (kFinger - (t.box.right - t.box.left)) / 2 + slack;
        grown.left -= more;
        grown.right += more;
        if (grown.left < 0 || grown.right > kScreenWidth) return true;
    } else {
        const double more = (kFinger - (t.box.bottom - t.box.top)) / 2 + slack;
        grown.top -= more;
        grown.bottom += more;
        if (grown.top < 0 || grown.bottom > kScreenHeight) return true;
    }
    for (const TouchBox& other : all)
        if (&other != &t && overlap(grown, other.box)) return true;
    return false;
}

// Each box a finger's size or hemmed in by its neighbours, and no two overlapping.
void expectFingerSized(const std::vector<TouchBox>& boxes, const std::string& where) {
    ASSERT_FALSE(boxes.empty()) << where;
    for (const TouchBox& t : boxes) {
        const double w = t.box.right - t.box.left, h = t.box.bottom - t.box.top;
        EXPECT_TRUE(w >= kFinger - 1e-9 || hemmedIn(t, boxes, true))
            << where << ": " << describe(t) << " is " << w << " wide";
        EXPECT_TRUE(h >= kFinger - 1e-9 || hemmedIn(t, boxes, false))
            << where << ": " << describe(t) << " is " << h << " tall";
        for (const TouchBox& other : boxes) {
            if (&other >= &t) continue;
            EXPECT_FALSE(overlap(t.box, other.box))
                << where << ": " << describe(t) << " overlaps " << describe(other);
        }
    }
}

// The buttons of the menu screens: every type that answers a tap on its picture.
const std::set<std::string> kButtonTypes = {
    "Qcampa",         "Qcompeticion",  "QbotonDesafio",      "Qclasificacion", "QbotonAyuda",
    "QcreditosBoton", "QvolverMenu",   "Qvotanos",           "QplayServices",  "QbotonAjustes",
    "QbotonGranada",  "QbotonScimitar", "botonRoomPrueba",   "Qranking",       "QselectCompeticion",
    "Q_selectDesafio", "QbotonJugar",  "QnivelBola"};

// The picture's touch box on the screen, as it stands unturned (the selectors and the
// leaderboards button swing; the test of the ranking screen follows the swing).
platform::Box screenBox(platform::Runtime& rt, const platform::Object& o) {
    const platform::SpriteInfo* info = o.spriteInfo();
    platform::Box b{o.x + (info->boxLeft - info->originX) * o.scaleX,
                    o.y + (info->boxTop - info->originY) * o.scaleY,
                    o.x + (info->boxRight - info->originX) * o.scaleX,
                    o.y + (info->boxBottom - info->originY) * o.scaleY};
    if (!o.screenSpace && rt.camera().enabled) {
        const platform::Camera& c = rt.camera();
        b = {(b.left - c.x) * c.scale(), (b.top - c.y) * c.scale(), (b.right - c.x) * c.scale(),
             (b.bottom - c.y) * c.scale()};
    }
    return b;
}

// The touch boxes of the buttons a scene shows on the screen.
std::vector<TouchBox> buttonsOnScreen(MenuGame& game) {
    std::vector<TouchBox> boxes;
    game.rt->forEach<platform::Object>([&](platform::Object& o) {
        if (!kButtonTypes.count(o.type().name) || o.spriteInfo() == nullptr) return;
        const platform::Box b = screenBox(*game.rt, o);
        if (b.right <= 0 || b.left >= kScreenWidth || b.bottom <= 0 || b.top >= kScreenHeight)
            return;
        boxes.push_back({o.type().name, b});
    });
    // The name button is drawn by the game, not a picture: its box is its press rectangle.
    if (game.rt->exists<menus::QbotonNombre>())
        boxes.push_back({"QbotonNombre", menus::nameButtonTouchBox()});
    return boxes;
}

TEST(TouchBoxes, EveryButtonOfEveryMenuScreen) {
    for (const char* escena : {"Inicio", "Creditos", "roomAyuda", "roomGranadas", "roomScimitar",
                               "roomPrueba", "RoomCompeticion", "roomDesafio", "RoomPuntos",
                               "mapaMundi1"}) {
        for (const bool signedIn : {false, true}) {
            const std::string where = std::string(escena) + (signedIn ? ", signed in" : "");
            SCOPED_TRACE(where);
            MenuGame game;
            game.services.isSignedIn = signedIn;
            game.services.chosenName = "Ana";  // no name pop-up in the way
            game.start(escena);
            game.pastWipe();
            expectFingerSized(buttonsOnScreen(game), where);
        }
    }
}

// The buttons of the pop-ups that start a board, as they rest once slid in; what lies behind a
// pop-up waits while it is open.
TEST(TouchBoxes, TheBoardPopUpsButtons) {
    MenuGame game;
    game.start("RoomCompeticion");
    game.pastWipe();
    ASSERT_TRUE(menus::openCompetitionPopup(*game.rt, 3, 5, 6, 48250));
    game.frames(30);
    std::vector<TouchBox> boxes;
    game.rt->forEach<platform::Object>([&](platform::Object& o) {
        const std::string name = o.type().name;
        if (name == "QmenuJugar2" || name == "QmenuCerrar2")
            boxes.push_back({name, screenBox(*game.rt, o)});
    });
    EXPECT_EQ(boxes.size(), 2u);
    expectFingerSized(boxes, "the competition pop-up");
}

// Along the whole trail, not only where the map opens, no two level nodes' boxes meet.
TEST(TouchBoxes, EveryLevelNodeOfTheMap) {
    MenuGame game;
    const platform::SpriteInfo& info = game.sprites.at(game.sprites.find("Qspr_nivelBola"));
    std::vector<TouchBox> boxes;
    for (int n = 1; n <= 89; ++n) {
        const platform::Point p = menus::nodePosition(n);
        boxes.push_back({"node " + std::to_string(n),
                         {p.x + info.boxLeft - info.originX, p.y + info.boxTop - info.originY,
                          p.x + info.boxRight - info.originX, p.y + info.boxBottom - info.originY}});
    }
    for (const TouchBox& t : boxes) {
        EXPECT_GE(t.box.right - t.box.left, kFinger - 1e-6) << describe(t);
        EXPECT_GE(t.box.bottom - t.box.top, kFinger - 1e-6) << describe(t);
        for (const TouchBox& other : boxes) {
            if (&other >= &t) continue;
            EXPECT_FALSE(overlap(t.box, other.box)) << describe(t) << " overlaps " << describe(other);
        }
    }
}

// The small buttons of the title keep their pictures and take a finger's box around them.
TEST(TouchBoxes, TheTitlesSmallButtonsReachPastTheirPictures) {
    MenuGame game;
    game.start("Inicio");
    game.pastWipe();
    for (const char* type : {"QplayServices", "QbotonAyuda", "QcreditosBoton", "Qvotanos",
                             "QbotonAjustes"}) {
        SCOPED_TRACE(type);
        platform::Object* button = nullptr;
        game.rt->forEach<platform::Object>([&](platform::Object& o) {
            if (o.type().name == std::string(type)) button = &o;
        });
        ASSERT_NE(button, nullptr);
        const platform::SpriteInfo& info = *button->spriteInfo();
        EXPECT_LT(info.height, kFinger) << "the picture stays as it was";
        const platform::Box b = screenBox(*game.rt, *button);
        EXPECT_GE(b.bottom - b.top, kFinger);
        EXPECT_GE(b.right - b.left, kFinger);
        // A tap just above the picture now reaches the button.
        EXPECT_TRUE(button->contains((b.left + b.right) / 2, button->y - info.originY - 2));
    }
}

// The words under the leaderboards button, part of the background, answer a tap as the button
// does; however far the button swings, its box never reaches the sign-in button below.
TEST(TouchBoxes, TheLeaderboardsCaptionIsPartOfItsButton) {
    MenuGame game;
    game.services.isAvailable = false;
    game.start("RoomPuntos");
    game.pastWipe();
    menus::Qranking& ranking = game.only<menus::Qranking>();
    menus::QplayServices& signIn = game.only<menus::QplayServices>();
    platform::Box s;
    ASSERT_TRUE(signIn.box(s));
    for (const double rotation : {-10.0, -5.0, 0.0, 5.0, 10.0}) {
        SCOPED_TRACE(rotation);
        ranking.rotation = rotation;
        for (double x = s.left; x < s.right; x += 1)
            for (double y = s.top; y < s.bottom; y += 1)
                ASSERT_FALSE(ranking.contains(x, y)) << x << ", " << y;
    }
    // The caption's middle line, from "Ver" to "clasificaciones", unturned.
    ranking.rotation = 0;
    for (double x = 200; x <= 440; x += 10) EXPECT_TRUE(ranking.contains(x, 720)) << x;
    // A tap on the words without the services shows the notice.
    game.tap(320, 720);
    EXPECT_TRUE(game.rt->exists<menus::QavisoNoDisponible>());
}

// The sound settings' switches, steps and close button: the regions of the screen each
// command answers, found by trying every pixel of the pop-up.
TEST(TouchBoxes, TheSoundSettingsButtons) {
    std::map<std::string, platform::Box> regions;
    for (double y = 0; y < kScreenHeight; y += 1)
        for (double x = 0; x < kScreenWidth; x += 1) {
            const menus::SettingsPress p = menus::settingsPressAt(x + 0.5, y + 0.5);
            if (p.kind == menus::SettingsPress::Nothing) continue;
            const std::string name = p.kind == menus::SettingsPress::Close
                                         ? std::string("close")
                                         : std::to_string(static_cast<int>(p.command));
            auto [it, fresh] = regions.try_emplace(name, platform::Box{x, y, x + 1, y + 1});
            if (fresh) continue;
            it->second.left = std::min(it->second.left, x);
            it->second.top = std::min(it->second.top, y);
            it->second.right = std::max(it->second.right, x + 1);
            it->second.bottom = std::max(it->second.bottom, y + 1);
        }
    std::vector<TouchBox> boxes;
    for (const auto& [name, box] : regions) boxes.push_back({name, box});
    EXPECT_EQ(boxes.size(), 7u) << "two switches, four steps and the close button";
    expectFingerSized(boxes, "the sound settings");
}

// The keys of the name pop-up: ten a row on a 56-pixel pitch leave no key 72 pixels wide, so
// each key answers over its whole pitch, up to the next key, and 72 pixels from row to row.
TEST(TouchBoxes, TheNameKeysAnswerOverTheirWholePitch) {
    std::vector<TouchBox> boxes;
    for (const menus::NameKey& k : menus::nameKeys()) {
        SCOPED_TRACE(k.upper);
        const platform::Box t = menus::nameKeyTouchBox(k);
        EXPECT_LE(t.left, k.left);
        EXPECT_GE(t.right, k.right);
        EXPECT_EQ(menus::nameKeyAt((t.left + t.right) / 2, t.top + 0.5), &k);
        EXPECT_EQ(menus::nameKeyAt(t.left + 0.5, (t.top + t.bottom) / 2), &k);
        EXPECT_EQ(menus::nameKeyAt(t.right - 0.5, t.bottom - 0.5), &k);
        boxes.push_back({k.upper.empty() ? "key" : k.upper, t});
    }
    expectFingerSized(boxes, "the name keys");
}

}  // namespace
}  // namespace vorlen::testing
