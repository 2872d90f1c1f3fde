// The art set held to its rules: the six gems tell apart without their colour, every text of
// the game fits the panel or button it stands on in both languages, and every picture of every
// manifest loads and shows something.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/match_state.hpp"
#include "core/present/language_rule.hpp"
#include "match/boosters.hpp"
#include "match/tutorial.hpp"
#include "match/end_screens.hpp"
#include "menu_game.hpp"
#include "menus/board_handoff.hpp"
#include "menus/popups.hpp"
#include "platform/sdl/host.hpp"
#include "platform/sprites.hpp"
#include "progress/ranks.hpp"
#include "progress/save_file.hpp"
#include "tools/ray_launchers.hpp"

namespace vorlen::testing {
namespace {

using platform::Canvas;
using platform::Colour;
using platform::HAlign;
using platform::SpriteDraw;

struct Rect {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool contains(double x, double y) const {
        return x >= left && x <= right && y >= top && y <= bottom;
    }
};

// Draws through the off-screen SDL canvas and remembers, in screen pixels, where every
// picture and every text landed, in drawing order: a text is checked against the picture
// it was drawn on.
class FitCanvas final : public Canvas {
public:
    struct Drawn {
        bool text = false;
        std::string what;  // the sprite's name, or the text
        int font = 0;
        Rect rect;
    };
    std::vector<Drawn> drawn;

    FitCanvas(platform::OffscreenCanvas& out, const platform::SpriteCatalogue& sprites)
        : out_(out), sprites_(sprites) {}

    void drawSprite(const SpriteDraw& d) override {
        sync();
        out_.canvas().drawSprite(d);
        if (d.sprite < 0 || d.sprite >= sprites_.size()) return;
        // A turned or see-through picture is no panel to hold a text.
        if (d.rotation != 0 || d.opacity <= 0 || d.scaleX == 0 || d.scaleY == 0) return;
        const platform::SpriteInfo& info = sprites_.at(d.sprite);
        const double x0 = d.x - info.originX * d.scaleX, x1 = x0 + info.width * d.scaleX;
        const double y0 = d.y - info.originY * d.scaleY, y1 = y0 + info.height * d.scaleY;
        add(false, info.name, 0, std::min(x0, x1), std::min(y0, y1), std::max(x0, x1),
            std::max(y0, y1));
    }
    void drawText(double x, double y, std::string_view text) override { plain(x, y, text); }
    void drawOutlinedText(double x, double y, int radius, std::string_view text, Colour main,
                          Colour outline) override {
        sync();
        out_.canvas().drawOutlinedText(x, y, radius, text, main, outline);
        record(x, y, radius, text);
    }
    void fillRect(double left, double top, double right, double bottom) override {
        sync();
        out_.canvas().fillRect(left, top, right, bottom);
    }
    void clear(Colour c) override {
        out_.canvas().clear(c);
        drawn.clear();
    }

private:
    void plain(double x, double y, std::string_view text) {
        sync();
        out_.canvas().drawText(x, y, text);
        record(x, y, 0, text);
    }
    void record(double x, double y, int radius, std::string_view text) {
        if (text.empty() || opacity() <= 0) return;
        const double w = out_.textWidth(font(), text);
        double left = x;
        if (halign() == HAlign::Centre) left -= w / 2;
        if (halign() == HAlign::Right) left -= w;
        add(true, std::string(text), font(), left - radius, y - radius, left + w + radius,
            y + out_.lineHeight(font()) + radius);
    }
    void add(bool text, std::string what, int font, double l, double t, double r, double b) {
        const platform::ViewTransform& v = view();
        auto sx = [&](double px) { return (px - v.offsetX) * v.scale; };
        auto sy = [&](double py) { return (py - v.offsetY) * v.scale; };
        drawn.push_back({text, std::move(what), font, {sx(l), sy(t), sx(r), sy(b)}});
    }
    void sync() {
        Canvas& c = out_.canvas();
        c.setColour(colour());
        c.setFont(font());
        c.setHAlign(halign());
        c.setOpacity(opacity());
        c.setView(view());
    }

    platform::OffscreenCanvas& out_;
    const platform::SpriteCatalogue& sprites_;
};

// Where, inside a picture, the texts drawn on it must stay: the slots, bars and panels of the
// art, in the picture's own pixels from the top-left corner of its frame. A text whose middle
// lies in a slot must fit that slot; any other text on the picture must fit the picture.
struct Slot {
    const char* sprite;
    Rect box;
    // The text must stay inside the box's height as well (a box drawn round its texts).
    bool wholeBox = false;
};
const Slot kSlots[] = {
    {"Qspr_panelPuntos", {18, 54, 182, 90}},
    {"Qspr_panelExplosiones", {108, 56, 208, 90}},
    {"Qspr_panelExplosionesSurvivor", {108, 56, 208, 90}},
    {"Qspr_panelTiempo", {108, 56, 208, 90}},
    {"Qspr_panelTiempoSurvivor", {108, 56, 208, 90}},
    {"Qspr_panelPorcentaje", {108, 56, 208, 90}},
    {"Qspr_panelSuministros", {108, 56, 208, 90}},
    {"Qspr_barraPuntosFondo", {39, 5, 595, 47}},
    {"Qspr_menuBoosters", {38, 288, 602, 336}},  // the description bar
    {"Qspr_cantidadCoins", {8, 4, 172, 48}},
    {"Qspr_finPartida", {256, 110, 618, 158}},  // the four statistics lines
    {"Qspr_finPartida", {256, 170, 618, 218}},
    {"Qspr_finPartida", {256, 230, 618, 278}},
    {"Qspr_finPartida", {256, 290, 618, 338}},
    {"Qspr_scimitar", {34, 64, 78, 100}, true},  // the dark slip of the count
    {"Qspr_misionColor", {28, 50, 112, 92}},
    {"Qspr_misionColor2", {28, 50, 112, 92}},
    {"Qspr_misionColor3", {28, 50, 112, 92}},
    {"Qspr_menuNivel", {154, 8, 486, 62}},  // the ribbon with the board's name
    {"Qspr_menuNivel", {281, 188, 405, 232}},  // one star's target
    {"Qspr_menuNivel", {423, 188, 547, 232}},  // two stars' target
    // The three mission slots, each round its card and the card's two lines of words.
    {"Qspr_menuNivel", {232, 289, 352, 395}, true},
    {"Qspr_menuNivel", {356, 289, 476, 395}, true},
    {"Qspr_menuNivel", {480, 289, 600, 395}, true},
    {"Qspr_menuCompeticion", {134, 8, 506, 62}},
    {"Qspr_menuCompeticion", {340, 184, 510, 228}},  // the best score
    {"Qspr_estrellaMapaMundi", {60, 14, 240, 58}},
    {"Qspr_fondoAyuda", {20, 106, 620, 262}},  // the four panels of the help screen
    {"Qspr_fondoAyuda", {20, 270, 620, 426}},
    {"Qspr_fondoAyuda", {20, 434, 620, 590}},
    {"Qspr_fondoAyuda", {20, 598, 620, 838}},
    {"Qspr_fondoRanking", {0, 0, 640, 150}},  // the player's band, then the three score bars
    {"Qspr_fondoRanking", {178, 274, 550, 314}},
    {"Qspr_fondoRanking", {178, 382, 550, 422}},
    {"Qspr_fondoRanking", {178, 490, 550, 530}},
    {"Qspr_fondoRankingEn", {0, 0, 640, 150}},
    {"Qspr_fondoRankingEn", {178, 274, 550, 314}},
    {"Qspr_fondoRankingEn", {178, 382, 550, 422}},
    {"Qspr_fondoRankingEn", {178, 490, 550, 530}},
    {"Qspr_fondoCreditos", {30, 196, 610, 808}},
    {"Qspr_fondoPrueba", {10, 136, 630, 828}},
};

// A text may reach this far past its box: the glyphs' side bearings are inside the measured
// width, so the ink stays within the box all the same.
constexpr double kLeeway = 2;

// Every text of the picture drawn last, checked against the picture under it; what does not
// fit is described, one line each.
std::vector<std::string> overflowingTexts(const FitCanvas& fit,
                                          const platform::SpriteCatalogue& sprites) {
    std::vector<std::string> faults;
    for (size_t i = 0; i < fit.drawn.size(); ++i) {
        const FitCanvas::Drawn& t = fit.drawn[i];
        if (!t.text) continue;
        const double cx = (t.rect.left + t.rect.right) / 2, cy = (t.rect.top + t.rect.bottom) / 2;
        std::ostringstream where;
        where << "'" << t.what << "' (font " << t.font << ", " << t.rect.left << ".."
              << t.rect.right << ")";
        // Texts wholly outside the screen (map nodes out of view) are not seen; one cut by
        // the screen's edge is.
        if (t.rect.right <= 0 || t.rect.left >= 640 || t.rect.bottom <= 0 || t.rect.top >= 960)
            continue;
        if (t.rect.left < -kLeeway || t.rect.right > 640 + kLeeway) {
            faults.push_back(where.str() + " leaves the screen");
            continue;
        }
        const FitCanvas::Drawn* under = nullptr;
        for (size_t j = i; j-- > 0 && under == nullptr;)
            if (!fit.drawn[j].text && fit.drawn[j].rect.contains(cx, cy)) under = &fit.drawn[j];
        if (under == nullptr) continue;  // on the scene's plain background
        Rect box = under->rect;
        const platform::SpriteInfo& info = sprites.at(sprites.find(under->what));
        const double scale = (under->rect.right - under->rect.left) / info.width;
        std::string boxName = under->what;
        bool wholeBox = false;
        for (const Slot& slot : kSlots) {
            if (under->what != slot.sprite) continue;
            const Rect inSlot{under->rect.left + slot.box.left * scale,
                              under->rect.top + slot.box.top * scale,
                              under->rect.left + slot.box.right * scale,
                              under->rect.top + slot.box.bottom * scale};
            if (inSlot.contains(cx, cy)) {
                box = inSlot;
                boxName += " slot";
                wholeBox = slot.wholeBox;
                break;
            }
        }
        if (wholeBox && (t.rect.top < box.top - kLeeway || t.rect.bottom > box.bottom + kLeeway)) {
            std::ostringstream fault;
            fault << where.str() << " rows " << t.rect.top << ".." << t.rect.bottom
                  << " leave " << boxName << " (" << box.top << ".." << box.bottom << ")";
            faults.push_back(fault.str());
        }
        if (t.rect.left < box.left - kLeeway || t.rect.right > box.right + kLeeway) {
            std::ostringstream fault;
            fault << where.str() << " overflows " << boxName << " (" << box.left << ".."
                  << box.right << ")";
            faults.push_back(fault.str());
        }
    }
    return faults;
}

// A screen of the game set up in one language: the scene, the values that make its texts
// long, the frames that let it settle.
struct Screen {
    const char* what;
    std::function<void(MenuGame&)> setUp;
};

void startBoard(MenuGame& game, const std::string& board) {
    game.start("roomPrueba");
    std::string error;
    ASSERT_TRUE(menus::handOverBoard(*game.rt, board, error)) << error;
    game.rt->gotoScene(board);
    game.frames(30);  // the booster menu has slid in
    // Unless a tutorial not yet read came first: its pages, then the menu's slide.
    if (!match::tutorialBeforeBoosterMenu(*game.rt)) return;
    for (int page = 0; page < 8 && match::tutorialBeforeBoosterMenu(*game.rt); ++page) {
        game.tap(320, 900);
        game.frames(20);
    }
    game.frames(30);
}

void passBoosters(MenuGame& game) {
    game.tapOn(game.only<match::QboostPass>());
    game.frames(30);
}

// The longest values a board shows in play.
void longValues(core::MatchState& s) {
    s.puntos = 999999;
    s.objetivoPuntos = 100000;
    s.explosiones = 999;
    s.globalTiempo = 999;
    s.porcentaje = 100;
    s.suministros = 999;
    s.cantScimitar = 99;
}

void endScreen(MenuGame& game, const std::string& board, core::EndScreenKind kind) {
    startBoard(game, board);
    passBoosters(game);
    core::MatchState& s = game.state;
    longValues(s);
    s.totalDestruidas = 99999;
    s.totalCombos4 = 9999;
    s.totalCombos6 = 9999;
    s.totalCombos8 = 9999;
    match::requestEndScreen(*game.rt, kind);
    game.frames(130);  // every statistics line has come
}

void levelPopup(MenuGame& game, core::GameMode tipoJuego, int numTipo) {
    game.start("mapaMundi1");
    game.pastWipe();
    core::MatchState& s = game.state;
    s.destino = core::isSpanish(*game.rt) ? "Nivel 89" : "Level 89";
    s.objetivoPuntos = 100000;
    s.tipoJuego = tipoJuego;
    s.numTipo = numTipo;
    s.mission(1) = {1, 999};
    s.mission(2) = {1, 999};
    s.mission(3) = {3, 999};
    game.rt->create<menus::QmenuNivel>(menus::kPopupX, menus::kPopupY);
    game.frames(20);
}

std::vector<Screen> screens() {
    std::vector<Screen> list;
    for (const char* scene : {"Inicio", "Creditos", "RoomPuntos", "roomAyuda", "roomGranadas",
                              "roomScimitar", "roomPrueba", "RoomCompeticion", "roomDesafio",
                              "mapaMundi1"})
        list.push_back({scene, [scene](MenuGame& game) {
                            game.start(scene);
                            game.frames(40);
                        }});
    // The notice of a save that failed, over the title: its longest causes.
    using Arrange = void (*)(const std::string& save);
    const std::pair<const char*, Arrange> failedSaves[] = {
        {"a save that cannot keep its original aside",
         [](const std::string& save) {
             writeBytes(save, "junk\n");
             std::filesystem::create_directories(save + ".bad.tmp/inside");
         }},
        {"a save too large to read",
         [](const std::string& save) { writeBytes(save, std::string(2 << 20, ';')); }},
        {"a save that cannot be written",
         [](const std::string& save) {
             std::filesystem::create_directories(save + ".tmp/inside");
         }},
    };
    for (const auto& [what, arrange] : failedSaves)
        list.push_back({what, [arrange = arrange](MenuGame& game) {
                            arrange(game.folder.file(std::string(progress::kSaveFile)));
                            game.start("Inicio");
                            game.frames(40);
                            ASSERT_FALSE(game.rt->saveNotice().empty());
                        }});
    list.push_back({"the competitions, all open with long records", [](MenuGame& game) {
                        game.saves.open(progress::kSaveFile);
                        for (int n = 1; n <= 89; ++n)
                            game.saves.writeReal(progress::Desbloqueos::kSection,
                                                 progress::Desbloqueos::key(n), 1);
                        for (int n = 1; n <= 5; ++n)
                            game.saves.writeReal(progress::Puntos::kSection,
                                                 progress::Puntos::key(n), 999999);
                        game.saves.close();
                        game.start("RoomCompeticion");
                        game.frames(40);
                    }});
    list.push_back({"the ranking screen of a high level", [](MenuGame& game) {
                        game.saves.open(progress::kSaveFile);
                        game.saves.writeReal(progress::Experiencia::kSection,
                                             progress::Experiencia::kExp, 1e9);
                        game.saves.close();
                        game.start("RoomPuntos");
                        game.frames(40);
                    }});
    list.push_back({"the first board's pop-up from the map", [](MenuGame& game) {
                        game.start("mapaMundi1");
                        game.pastWipe();
                        const platform::Object* ball = nullptr;
                        game.rt->forEach<platform::Object>([&](platform::Object& o) {
                            if (ball == nullptr && std::string(o.type().name) == "QnivelBola")
                                ball = &o;
                        });
                        ASSERT_NE(ball, nullptr);
                        platform::Box b;
                        ASSERT_TRUE(ball->box(b));
                        const platform::Camera& cam = game.rt->camera();
                        game.tap(((b.left + b.right) / 2 - cam.x) * cam.scale(),
                                 ((b.top + b.bottom) / 2 - cam.y) * cam.scale());
                        game.frames(20);
                        ASSERT_TRUE(game.rt->exists<menus::QmenuNivel>());
                    }});
    for (int tipo = 0; tipo <= 5; ++tipo)
        list.push_back({"a level pop-up with three missions", [tipo](MenuGame& game) {
                            levelPopup(game, static_cast<core::GameMode>(tipo), 999);
                        }});
    list.push_back({"a level pop-up with the longest mission words", [](MenuGame& game) {
                        levelPopup(game, core::GameMode::Moves, 999);
                        game.state.mission(1) = {2, 999};  // yellow
                        game.state.mission(3) = {4, 999};  // purple
                    }});
    list.push_back({"a competition pop-up with a long record", [](MenuGame& game) {
                        game.start("RoomCompeticion");
                        game.pastWipe();
                        game.state.objetivoPuntos = 999999;
                        game.state.tipoJuego = core::GameMode::Timed;
                        game.state.numTipo = 999;
                        game.rt->create<menus::QmenuCompeticion>(menus::kPopupX,
                                                                  menus::kPopupY);
                        game.frames(20);
                    }});
    for (int booster = 0; booster < 5; ++booster)
        list.push_back({"the booster menu with a booster chosen", [booster](MenuGame& game) {
                            game.saves.open(progress::kSaveFile);
                            game.saves.writeReal(progress::Coins::kSection,
                                                 progress::Coins::kCantidad, 99999);
                            game.saves.close();
                            startBoard(game, "Nivel9");
                            const platform::Object* button = nullptr;
                            const std::string name = "QbotonBoost" + std::to_string(booster);
                            game.rt->forEach<platform::Object>([&](platform::Object& o) {
                                if (name == o.type().name) button = &o;
                            });
                            ASSERT_NE(button, nullptr);
                            game.tapOn(*button);
                            game.frames(2);
                        }});
    // One board of each mode, with missions where the board has them, in play.
    for (const char* board : {"Nivel9", "Nivel8", "Nivel11", "Nivel17", "Nivel26", "Nivel29",
                              "Nivel20", "Competicion1", "Desafio1"})
        list.push_back({board, [board](MenuGame& game) {
                            startBoard(game, board);
                            passBoosters(game);
                            for (int page = 0; page < 8; ++page) {  // any tutorial's pages
                                game.tap(320, 900);
                                game.frames(20);
                            }
                            longValues(game.state);
                            game.frames(1);
                        }});
    list.push_back({"the campaign end screen", [](MenuGame& game) {
                        endScreen(game, "Nivel9", core::EndScreenKind::Campaign);
                    }});
    list.push_back({"the competition end screen", [](MenuGame& game) {
                        endScreen(game, "Competicion1", core::EndScreenKind::Competition);
                    }});
    list.push_back({"the challenge end screen", [](MenuGame& game) {
                        endScreen(game, "Desafio1", core::EndScreenKind::Challenge);
                    }});
    return list;
}

class ArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(sprites_.loadFolder(std::string(VORLEN_TEST_ASSET_DIR) + "/sprites", error))
            << error;
        offscreen_ = platform::createOffscreenCanvas(platform::AssetPaths{VORLEN_TEST_ASSET_DIR},
                                                     sprites_, error);
        ASSERT_TRUE(offscreen_) << error;
    }
    Canvas& canvas() { return offscreen_->canvas(); }

    platform::SpriteCatalogue sprites_;
    std::unique_ptr<platform::OffscreenCanvas> offscreen_;
};

// One frame of a picture as its grey levels and coverage, read back from drawing it on black
// and on white: where the two agree the picture is opaque.
struct GreyPicture {
    int width = 0, height = 0;
    std::vector<double> grey;      // 0-255, of the picture's own colour where it covers
    std::vector<double> coverage;  // 0-1
    bool covers(size_t i) const { return coverage[i] > 0.5; }
};

double luma(Colour c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; }

GreyPicture greyPicture(platform::OffscreenCanvas& out, const platform::SpriteCatalogue& sprites,
                        int sprite, int frame) {
    const platform::SpriteInfo& info = sprites.at(sprite);
    GreyPicture p;
    p.width = static_cast<int>(info.width);
    p.height = static_cast<int>(info.height);
    std::vector<Colour> onBlack, onWhite;
    for (Colour back : {platform::kBlack, platform::kWhite}) {
        out.canvas().clear(back);
        SpriteDraw d;
        d.sprite = sprite;
        d.frame = frame;
        d.x = info.originX;  // the frame's top-left corner at the screen's
        d.y = info.originY;
        out.canvas().drawSprite(d);
        std::vector<Colour>& read = back == platform::kBlack ? onBlack : onWhite;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) read.push_back(out.pixel(x, y));
    }
    for (size_t i = 0; i < onBlack.size(); ++i) {
        const double a = std::clamp(1 - (luma(onWhite[i]) - luma(onBlack[i])) / 255, 0.0, 1.0);
        p.coverage.push_back(a);
        p.grey.push_back(a > 0.01 ? std::min(255.0, luma(onBlack[i]) / a) : 0);
    }
    return p;
}

TEST_F(ArtTest, EveryTextFitsItsPanelInBothLanguages) {
    int checked = 0;
    for (const Screen& screen : screens())
        for (const char* lang : {"es", "en"}) {
            SCOPED_TRACE(std::string(screen.what) + ", " + lang);
            MenuGame game;
            game.language.setOverride(lang);
            screen.setUp(game);
            if (::testing::Test::HasFatalFailure()) return;
            // The game's own catalogue: the test game adds a picture of its own at the end.
            std::string error;
            auto offscreen = platform::createOffscreenCanvas(
                platform::AssetPaths{VORLEN_TEST_ASSET_DIR}, game.sprites, error);
            ASSERT_TRUE(offscreen) << error;
            FitCanvas fit(*offscreen, game.sprites);
            game.rt->draw(fit);
            for (const auto& d : fit.drawn) checked += d.text ? 1 : 0;
            const std::vector<std::string> faults = overflowingTexts(fit, game.sprites);
            if (!faults.empty()) {
                std::string all;
                for (const std::string& f : faults) all += "\n  " + f;
                ADD_FAILURE() << "texts that do not fit:" << all;
            }
        }
    EXPECT_GT(checked, 200) << "the screens drew their texts";
}

}  // namespace
}  // namespace vorlen::testing

namespace vorlen::testing {
namespace {

// The board must read without its colours: each gem has a shape of its own, and in grey the
// six pictures differ clearly (tone and shape together), for colour-blind players and on
// grey screens alike.
TEST_F(ArtTest, TheSixGemsTellApartInGrey) {
    const int gema = sprites_.find("Qspr_gema");
    ASSERT_GE(gema, 0);
    ASSERT_EQ(sprites_.at(gema).frames, 6);
    std::vector<GreyPicture> gems;
    std::vector<double> meanGrey;
    for (int colour = 0; colour < 6; ++colour) {
        gems.push_back(greyPicture(*offscreen_, sprites_, gema, colour));
        double area = 0, tone = 0;
        for (size_t i = 0; i < gems.back().grey.size(); ++i)
            if (gems.back().covers(i)) {
                area += 1;
                tone += gems.back().grey[i];
            }
        ASSERT_GT(area, 0.25 * 64 * 64) << "gem " << colour << " is too small to read";
        meanGrey.push_back(tone / area);
    }
    for (int a = 0; a < 6; ++a)
        for (int b = a + 1; b < 6; ++b) {
            SCOPED_TRACE("gems " + std::to_string(a) + " and " + std::to_string(b));
            double either = 0, onlyOne = 0, greyApart = 0;
            for (size_t i = 0; i < gems[a].grey.size(); ++i) {
                const bool inA = gems[a].covers(i), inB = gems[b].covers(i);
                if (!inA && !inB) continue;
                either += 1;
                onlyOne += inA != inB ? 1 : 0;
                greyApart += std::abs((inA ? gems[a].grey[i] : 0) - (inB ? gems[b].grey[i] : 0));
            }
            // Their overall tones differ...
            EXPECT_GE(std::abs(meanGrey[a] - meanGrey[b]), 12)
                << meanGrey[a] << " against " << meanGrey[b];
            // ...their outlines differ over a good part of what either covers...
            EXPECT_GE(onlyOne / either, 0.15);
            // ...and, shape and shading together, the grey pictures are far apart.
            EXPECT_GE(greyApart / either, 35);
        }
}

}  // namespace
}  // namespace vorlen::testing

namespace vorlen::testing {
namespace {

// The width and height an SVG file declares on its root element.
bool svgSize(const std::string& path, double& width, double& height) {
    std::ifstream in(path);
    std::string head(2000, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    std::smatch w, h;
    static const std::regex kWidth(R"re(<svg[^>]*\swidth="([0-9.]+)")re");
    static const std::regex kHeight(R"re(<svg[^>]*\sheight="([0-9.]+)")re");
    if (!std::regex_search(head, w, kWidth) || !std::regex_search(head, h, kHeight)) return false;
    width = std::stod(w[1]);
    height = std::stod(h[1]);
    return true;
}

// Every picture of every manifest: the file is the strip the manifest says, it loads, and
// each of its frames shows something on black or on white.
TEST_F(ArtTest, EveryPictureOfEveryManifestLoadsAndShows) {
    ASSERT_GT(sprites_.size(), 100);
    for (int index = 0; index < sprites_.size(); ++index) {
        const platform::SpriteInfo& info = sprites_.at(index);
        SCOPED_TRACE(info.name + " (" + info.file + ")");
        const std::string path = sprites_.folder() + "/" + info.file;
        double width = 0, height = 0;
        if (info.file.size() > 4 && info.file.substr(info.file.size() - 4) == ".svg") {
            ASSERT_TRUE(svgSize(path, width, height)) << "no size in " << path;
            EXPECT_DOUBLE_EQ(width, info.width * info.frames) << "frames side by side";
            EXPECT_DOUBLE_EQ(height, info.height);
        }
        const int w = std::min(640, static_cast<int>(info.width));
        const int h = std::min(960, static_cast<int>(info.height));
        for (int frame = 0; frame < info.frames; ++frame) {
            bool shows = false;
            for (Colour back : {platform::kBlack, platform::kWhite}) {
                canvas().clear(back);
                SpriteDraw d;
                d.sprite = index;
                d.frame = frame;
                d.x = info.originX;
                d.y = info.originY;
                ::testing::internal::CaptureStderr();
                canvas().drawSprite(d);
                const std::string said = ::testing::internal::GetCapturedStderr();
                ASSERT_EQ(said, "");
                for (int y = 0; y < h && !shows; y += 2)
                    for (int x = 0; x < w && !shows; x += 2) shows = !(offscreen_->pixel(x, y) == back);
                if (shows) break;
            }
            EXPECT_TRUE(shows) << "frame " << frame << " is empty";
        }
    }
}

// Both ray launchers show their count in red on the counters' dark slip, in every frame of
// their pulse: where the count's line lies, the picture is opaque and dark.
TEST_F(ArtTest, TheRayLaunchersCountIsRedOnADarkSlip) {
    MenuGame game;
    game.start("roomPrueba");
    game.rt->create<tools::QlanzaRayos>(100, 300);
    game.rt->create<tools::QlanzaRayosExplo>(300, 300);
    platform::RecordingCanvas drawn;
    game.rt->draw(drawn);
    int checked = 0;
    for (const auto& [count, sprite, left] :
         {std::tuple{"30", "Qspr_lanzaRayos", 100.0}, {"20", "Qspr_lanzaRayosExplo", 300.0}}) {
        SCOPED_TRACE(sprite);
        const platform::RecordingCanvas::Entry* text = nullptr;
        for (const auto& e : drawn.entries)
            if (e.kind == platform::RecordingCanvas::Entry::OutlinedText && e.text == count)
                text = &e;
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->main, (Colour{255, 0, 0}));
        // The count's line in the picture's own pixels, centred at text->x.
        const double w = offscreen_->textWidth(text->font, count);
        const int x0 = static_cast<int>(text->x - left - w / 2);
        const int x1 = static_cast<int>(text->x - left + w / 2);
        const int y0 = static_cast<int>(text->y - 300);
        const int y1 = y0 + offscreen_->lineHeight(text->font);
        const int image = sprites_.find(sprite);
        ASSERT_GE(image, 0);
        for (int frame = 0; frame < sprites_.at(image).frames; ++frame) {
            const GreyPicture p = greyPicture(*offscreen_, sprites_, image, frame);
            double brightest = 0;
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const size_t i = static_cast<size_t>(y * p.width + x);
                    EXPECT_TRUE(p.covers(i)) << x << "," << y;
                    brightest = std::max(brightest, p.grey[i]);
                }
            EXPECT_LT(brightest, 80) << "frame " << frame << ": the count's ground is not dark";
            ++checked;
        }
    }
    EXPECT_EQ(checked, 8);
}

// The measure the text-fit check relies on is the width the canvas lays a text out with.
TEST_F(ArtTest, TextWidthIsTheDrawnWidth) {
    for (int font = 0; font <= 3; ++font) {
        SCOPED_TRACE("font " + std::to_string(font));
        EXPECT_EQ(offscreen_->textWidth(font, ""), 0);
        const int one = offscreen_->textWidth(font, "Combos");
        EXPECT_GT(one, 20);
        EXPECT_GT(offscreen_->textWidth(font, "Combos +8 = 9999"), one);
        EXPECT_GT(offscreen_->lineHeight(font), 10);
        // Right-aligned at x, the text ends at x; centred, its middle is there.
        canvas().clear(platform::kBlack);
        canvas().setFont(font);
        canvas().setHAlign(HAlign::Centre);
        canvas().drawText(320, 100, "Combos");
        canvas().setHAlign(HAlign::Left);
        int left = 640, right = -1;
        for (int y = 90; y < 100 + offscreen_->lineHeight(font) + 10; ++y)
            for (int x = 0; x < 640; ++x)
                if (!(offscreen_->pixel(x, y) == platform::kBlack)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_LE(left, right);
        // The ink sits within the measured width, short of it by the side bearings only.
        EXPECT_GE(left, 320 - one / 2 - 1);
        EXPECT_LE(right, 320 + one / 2 + 1);
        EXPECT_GE(right - left + 1, one - 8);
    }
}

}  // namespace
}  // namespace vorlen::testing
