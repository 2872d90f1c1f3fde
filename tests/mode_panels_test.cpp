// The game-mode panels: the amount read from the save file, the countdown of the two timers
// with their end screens, the percentage bonus and what each panel draws.

#include "match/mode_panels.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/removal.hpp"
#include "match/barra_puntos.hpp"
#include "match/end_screens.hpp"
#include "match/hud_layout.hpp"
#include "menus/game_setup.hpp"
#include "match/texto_flotante.hpp"
#include "platform/canvas.hpp"
#include "progress/save_file.hpp"
#include "test_game.hpp"

namespace vorlen::testing {
namespace {

using platform::RecordingCanvas;
using progress::Partida;

// The panels take their amount from the save file when the scene starts, so board() writes the
// file, places the objects, starts the scene and only then lifts the pause. Tests that need other
// match state at creation set it on the game before calling board(); what they set afterwards acts
// on a panel that already exists.
struct PanelGame : TestGame {
    PanelGame() { menus::registerTypes(types); }

    // The hand-off a board's pop-up leaves in the save file.
    void writeNumTipo(double value) {
        // Opening and closing round the write leaves no section open, so the panel can open the
        // same file for itself during creation.
        saves.open(progress::kSaveFile);
        saves.writeReal(Partida::kSection, Partida::kNumTipo, value);
        saves.close();
    }

    // A board named `name` holding one mode panel (and the target bar), built with the
    // board's amount `numTipo`, unpaused.
    platform::Runtime& board(const std::string& panel, double numTipo,
                             const std::string& name = "Nivel1",
                             std::vector<std::pair<std::string, platform::Value>> settings = {}) {
        // This has to come before start(): the panel reads the amount once, at creation, and a
        // later write would leave the counters at the old value.
        writeNumTipo(numTipo);
        auto& s = scene(name);
        // The target bar is listed before the panel so that a bonus has a bar to update; the
        // percentage test reads its scale.
        s.objects.push_back(
            {"QbarraPuntos", match::kBarraPuntos.x, match::kBarraPuntos.y, {}, {}, "test"});
        // The settings are moved out of the parameter here, so they must not be read below this
        // point.
        s.objects.push_back(
            {panel, match::kModePanel.x, match::kModePanel.y, std::move(settings), {}, "test"});
        auto& rt = start(name);
        // Set after start(), so it overrides whatever pause the start leaves. The timers stand
        // still while this is 1, and the frame counts in the tests begin from here.
        state.pausa = 0;
        return rt;
    }

    // Draws the scene as it stands without running a frame, so a test can look at the picture
    // between two counted frames without upsetting the count. The entries are in drawing order and
    // are returned as a copy.
    std::vector<RecordingCanvas::Entry> drawn() {
        RecordingCanvas canvas;
        rt->draw(canvas);
        return canvas.entries;
    }

    // The end screen showing, by its type name; empty when none.
    std::string endScreen() const {
        // The lookup by the base type finds either kind of end screen; the name then comes from
        // the object's own type, which is how the tests tell QfinPartida1 from QfinPartida2.
        auto* screen = rt->first<match::QfinPartida>();
        return screen != nullptr ? screen->type().name : "";
    }
};

// Ties a panel's type name to its mode and to the match counter it fills, so that one loop can
// check panels that write to different fields.
struct PanelKind {
    const char* type;
    core::GameMode tipoJuego;
    std::function<int(const core::MatchState&)> value;
};

// The table behind the tests that loop over the panels. A survivor panel fills the same counter as
// its plain kin, so the counter alone does not tell the two apart. It is built once and handed out
// by reference.
const std::vector<PanelKind>& panelKinds() {
    using core::GameMode;
    static const std::vector<PanelKind> kinds = {
        {"QpanelExplosiones", GameMode::Moves,
         [](const core::MatchState& m) { return m.explosiones; }},
        {"Qtiempo", GameMode::Timed, [](const core::MatchState& m) { return m.globalTiempo; }},
        {"QpanelPorcentaje", GameMode::Percentage,
         [](const core::MatchState& m) { return m.numPiezas; }},
        {"QpanelSuministros", GameMode::Supplies,
         [](const core::MatchState& m) { return m.suministros; }},
        {"QexplosionesSurvivor", GameMode::MovesSurvivor,
         [](const core::MatchState& m) { return m.explosiones; }},
        {"QtiempoSurvivor", GameMode::TimeSurvivor,
         [](const core::MatchState& m) { return m.globalTiempo; }},
    };
    return kinds;
}

// Creation -------------------------------------------------------------------------------------

TEST(ModePanelCreation, EveryPanelReadsTheBoardsAmountFromTheSaveFile) {
    for (const PanelKind& k : panelKinds()) {
        // A new game for each panel, so a counter filled by one cannot satisfy the check of the
        // next.
        PanelGame game;
        game.board(k.type, 37);
        EXPECT_EQ(k.value(game.state), 37) << k.type;
    }
}

TEST(ModePanelCreation, AMissingAmountReadsAsZero) {
    for (const PanelKind& k : panelKinds()) {
        PanelGame game;
        // The counters start at 9, not 0, so that a zero afterwards proves the panel wrote it and
        // did not merely leave a default alone.
        game.state.explosiones = game.state.globalTiempo = game.state.suministros = 9;
        game.state.numPiezas = 9;
        auto& s = game.scene("Nivel1");
        // The scene is put together by hand because board() would write an amount, and here the
        // save file must hold none.
        s.objects.push_back({k.type, 0, 0, {}, {}, "test"});
        game.start("Nivel1");
        EXPECT_EQ(k.value(game.state), 0) << k.type;
    }
}

TEST(ModePanelCreation, TakesTheImageOfItsModeInTheDeviceLanguage) {
    for (const PanelKind& k : panelKinds()) {
        for (const auto& [code, frame] :
             std::vector<std::pair<std::string, int>>{{"es", 0}, {"en", 1}}) {
            PanelGame game;
            // The language is chosen before the board starts, so the panel already finds it at
            // creation.
            game.language.setOverride(code);
            auto& rt = game.board(k.type, 10);
            game.frames(2);
            auto* panel = rt.first<match::ModePanel>();
            ASSERT_NE(panel, nullptr) << k.type;
            EXPECT_EQ(panel->sprite(), game.sprites.find(match::modePanelImage(k.tipoJuego)))
                << k.type;
            // Guards the comparison above: if the picture were missing, both sides could be the
            // same negative number and still be equal.
            EXPECT_GE(panel->sprite(), 0) << k.type;
            // Both languages share one image, with the Spanish picture in frame 0 and the English
            // one in frame 1.
            EXPECT_EQ(panel->frame, frame) << k.type << " " << code;
        }
    }
}

TEST(ModePanelCreation, ThePercentagePanelStartsAFullStock) {
    PanelGame game;
    // Leftovers of an earlier board: a share of 40, a bonus already paid and no valid total.
    // Creation has to replace all three, or the new board would start part empty and could never
    // pay its bonus.
    game.state.porcentaje = 40;
    game.state.cobrarPorcentaje = 1;
    game.state.totalPiezas = -1;
    game.board("QpanelPorcentaje", 120);
    EXPECT_EQ(game.state.numPiezas, 120);
    EXPECT_EQ(game.state.totalPiezas, 120);
    EXPECT_EQ(game.state.porcentaje, 100);
    EXPECT_EQ(game.state.cobrarPorcentaje, 0);
}

TEST(ModePanelCreation, TheBoardDefinitionMaySetMovesThatCannotBeUsedUp) {
    PanelGame game;
    // The placed object's settings reach the match state as well: the moves come from the setting
    // and the time still comes from the save file, neither disturbing the other.
    game.board("Qtiempo", 60, "Nivel1", {{"explosiones", 100000.0}});
    EXPECT_EQ(game.state.explosiones, 100000);
    EXPECT_EQ(game.state.globalTiempo, 60);
}

// Each mode has a type of its own: a survivor board is not found by its plain kin's type.
TEST(ModePanelCreation, SurvivorPanelsAreNotTheirPlainKin) {
    // The four flags say which exact type must be found on a board built with the named panel. In
    // each row just one of them is true.
    struct Case {
        const char* type;
        bool explosiones, explosionesSurvivor, tiempo, tiempoSurvivor;
    };
    for (const Case& c : std::vector<Case>{{"QpanelExplosiones", true, false, false, false},
                                           {"QexplosionesSurvivor", false, true, false, false},
                                           {"Qtiempo", false, false, true, false},
                                           {"QtiempoSurvivor", false, false, false, true}}) {
        PanelGame game;
        auto& rt = game.board(c.type, 5);
        EXPECT_EQ(rt.exists<match::QpanelExplosiones>(), c.explosiones) << c.type;
        EXPECT_EQ(rt.exists<match::QexplosionesSurvivor>(), c.explosionesSurvivor) << c.type;
        EXPECT_EQ(rt.exists<match::Qtiempo>(), c.tiempo) << c.type;
        EXPECT_EQ(rt.exists<match::QtiempoSurvivor>(), c.tiempoSurvivor) << c.type;
        // The shared base finds both the plain and the survivor panel, so code that only cares
        // about moves can ask for it, while code that depends on the mode needs the exact type.
        // The same holds for time below.
        EXPECT_EQ(rt.exists<match::MovesPanelBase>(), c.explosiones || c.explosionesSurvivor);
        EXPECT_EQ(rt.exists<match::TimePanelBase>(), c.tiempo || c.tiempoSurvivor);
    }
}

// Drawing --------------------------------------------------------------------------------------

TEST(ModePanelDrawing, DrawsTheImageThenTheValueInYellow) {
    struct Case {
        const char* type;
        double numTipo;
        std::string text;
    };
    // The percentage row differs from the rest: its 80 pieces are a full stock, so it shows the
    // share, 100, with a leading space and a percent sign, and not the amount.
    for (const Case& c : std::vector<Case>{{"QpanelExplosiones", 25, "25"},
                                           {"QexplosionesSurvivor", 12, "12"},
                                           {"Qtiempo", 45, "45"},
                                           {"QtiempoSurvivor", 90, "90"},
                                           {"QpanelSuministros", 3, "3"},
                                           {"QpanelPorcentaje", 80, " 100%"}}) {
        PanelGame game;
        auto& rt = game.board(c.type, c.numTipo);
        auto entries = game.drawn();
        const int image = rt.first<match::ModePanel>()->sprite();
        // Starts past the last entry, so if the image is never drawn no text can come after it and
        // the order check fails.
        size_t imageAt = entries.size();
        const RecordingCanvas::Entry* value = nullptr;
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].kind == RecordingCanvas::Entry::Sprite &&
                entries[i].sprite.sprite == image)
                imageAt = i;
            // The value is recognised by its place, 115 to the right of the panel, which keeps
            // other outlined text on the board out of the check.
            if (entries[i].kind == RecordingCanvas::Entry::OutlinedText &&
                entries[i].x == match::kModePanel.x + 115) {
                value = &entries[i];
                EXPECT_GT(i, imageAt) << c.type << ": the value goes over the image";
            }
        }
        ASSERT_NE(value, nullptr) << c.type;
        EXPECT_EQ(value->text, c.text) << c.type;
        EXPECT_EQ(value->y, match::kModePanel.y + 62);
        EXPECT_EQ(value->halign, platform::HAlign::Left);
        EXPECT_EQ(value->main, (platform::Colour{255, 255, 0}));
        EXPECT_EQ(value->outline, platform::kBlack);
        EXPECT_EQ(value->radius, 1);
        EXPECT_EQ(value->font, 1);
    }
}

TEST(ModePanelDrawing, ThePercentageFollowsTheShareLeft) {
    PanelGame game;
    game.board("QpanelPorcentaje", 200);
    // Only the share is changed, not the number of pieces, which shows that drawing uses the
    // stored share and does not work it out again from the stock.
    game.state.porcentaje = 37;
    std::string shown;
    for (const auto& e : game.drawn())
        if (e.kind == RecordingCanvas::Entry::OutlinedText) shown = e.text;
    EXPECT_EQ(shown, " 37%");
}

// Timers ---------------------------------------------------------------------------------------

TEST(ModePanelTimer, FortyFiveSecondsEndOnThe1350thUnpausedFrame) {
    // A second is 30 unpaused frames, so 45 seconds take 45 x 30 = 1350. The counter contador runs
    // from 0 to 29 and returns to 0 on the frame that takes a second off.
    PanelGame game;
    auto& rt = game.board("Qtiempo", 45);
    game.state.pausa = 1;
    game.frames(100);  // under the booster menu the clock stands
    EXPECT_EQ(game.state.globalTiempo, 45);
    EXPECT_EQ(rt.first<match::Qtiempo>()->contador, 0);
    game.state.pausa = 0;
    // After 29 frames the first second is still whole; the thirtieth takes it off and resets the
    // counter.
    game.frames(29);
    EXPECT_EQ(game.state.globalTiempo, 45);
    game.frame();
    EXPECT_EQ(game.state.globalTiempo, 44);
    EXPECT_EQ(rt.first<match::Qtiempo>()->contador, 0);
    // Thirty frames have run, so this brings the total to 1349. That is 44 full seconds and 29
    // frames, leaving 45 - 44 = 1 second and one frame to go.
    game.frames(1349 - 30);
    EXPECT_EQ(game.state.globalTiempo, 1);
    EXPECT_EQ(game.endScreen(), "");
    game.frame();
    EXPECT_EQ(game.state.globalTiempo, 0);
    EXPECT_EQ(game.endScreen(), "QfinPartida1");
    // The end screen keeps the match paused, so the clock stops at 0.
    game.frames(90);
    EXPECT_EQ(game.state.globalTiempo, 0);
}

TEST(ModePanelTimer, PausedFramesInTheMiddleDoNotCount) {
    PanelGame game;
    auto& rt = game.board("Qtiempo", 1);
    // 20 frames before the pause and 9 after it make 29, one short of a second. The 50 paused
    // frames neither add to the counter nor reset it.
    game.frames(20);
    game.state.pausa = 1;
    game.frames(50);
    game.state.pausa = 0;
    game.frames(9);
    EXPECT_EQ(game.endScreen(), "");
    EXPECT_EQ(rt.first<match::Qtiempo>()->contador, 29);
    game.frame();
    EXPECT_EQ(game.endScreen(), "QfinPartida1");
}

// The end is tied to a countdown that arrives at exactly 0. A clock that starts there goes to -1
// on its first tick and moves away from it: 90 frames give -3, and 3000 more are another 100 ticks
// with no end screen.
TEST(ModePanelTimer, AnAmountOfZeroCountsBelowZeroAndNeverEnds) {
    for (const char* type : {"Qtiempo", "QtiempoSurvivor"}) {
        PanelGame game;
        game.board(type, 0);
        game.frames(90);
        EXPECT_EQ(game.state.globalTiempo, -3) << type;
        game.frames(3000);
        EXPECT_EQ(game.endScreen(), "") << type;
    }
}

TEST(ModePanelTimer, SecondsGainedShowAtOnceAndTheEndWaitsForExactlyZero) {
    PanelGame game;
    game.board("QtiempoSurvivor", 2);
    game.frames(30);
    EXPECT_EQ(game.state.globalTiempo, 1);
    // Added straight after a tick, when the frame counter is back at 0, so the 1 + 5 = 6 seconds
    // now left take exactly 6 x 30 = 180 frames.
    game.state.globalTiempo += 5;  // a big move's bonus
    std::string shown;
    for (const auto& e : game.drawn())
        if (e.kind == RecordingCanvas::Entry::OutlinedText && e.x == match::kModePanel.x + 115)
            shown = e.text;
    EXPECT_EQ(shown, "6");
    // 179 of the 180 frames: the clock shows its last second and the match is still on.
    game.frames(6 * 30 - 1);
    EXPECT_EQ(game.endScreen(), "");
    game.frame();
    EXPECT_EQ(game.endScreen(), "QfinPartida1");
}

TEST(ModePanelTimer, EachTimerChoosesItsEndScreenByTheSceneName) {
    struct Case {
        const char* panel;
        const char* scene;
        const char* screen;
    };
    // The two timers read the scene name differently. In these rows Qtiempo opens QfinPartida2 for
    // Competicion1 but not for names with a letter added before or after, nor for Competicion3.
    // QtiempoSurvivor opens it wherever the name contains Competicion, so XCompeticion1 and
    // Competicion2x count too.
    for (const Case& c : std::vector<Case>{{"Qtiempo", "Competicion1", "QfinPartida2"},
                                           {"Qtiempo", "Competicion2x", "QfinPartida1"},
                                           {"Qtiempo", "XCompeticion1", "QfinPartida1"},
                                           {"Qtiempo", "Competicion3", "QfinPartida1"},
                                           {"Qtiempo", "Nivel8", "QfinPartida1"},
                                           {"Qtiempo", "Desafio2", "QfinPartida1"},
                                           {"QtiempoSurvivor", "Competicion1", "QfinPartida2"},
                                           {"QtiempoSurvivor", "Competicion2x", "QfinPartida2"},
                                           {"QtiempoSurvivor", "XCompeticion1", "QfinPartida2"},
                                           {"QtiempoSurvivor", "Nivel8", "QfinPartida1"},
                                           {"QtiempoSurvivor", "Desafio2", "QfinPartida1"}}) {
        PanelGame game;
        auto& rt = game.board(c.panel, 1, c.scene);
        // The board is given one second, so the end comes on the thirtieth frame.
        game.frames(30);
        EXPECT_EQ(game.endScreen(), c.screen) << c.panel << " on " << c.scene;
        EXPECT_EQ(rt.count<match::QfinPartida>(), 1);
        EXPECT_EQ(rt.first<match::QfinPartida>()->y, 300);
    }
}

TEST(ModePanelTimer, ReachingZeroUnderAnotherEndScreenOpensNoSecondOne) {
    PanelGame game;
    auto& rt = game.board("Qtiempo", 1, "Competicion1");
    // One second left and 29 frames counted: the very next unpaused frame takes the clock to 0.
    rt.first<match::Qtiempo>()->contador = 29;
    // The campaign screen is QfinPartida1, while this timer on Competicion1 would open
    // QfinPartida2. The name checked at the end therefore tells which of the two is showing, not
    // just that there is one.
    match::requestEndScreen(rt, core::EndScreenKind::Campaign);
    // The clock updates before the screen re-pauses the match in this frame.
    game.state.pausa = 0;
    game.frame();
    EXPECT_EQ(game.state.globalTiempo, 0);
    EXPECT_EQ(rt.count<match::QfinPartida>(), 1);
    EXPECT_EQ(game.endScreen(), "QfinPartida1");
}

// Percentage bonus -----------------------------------------------------------------------------

TEST(ModePanelPorcentaje, TheBonusIsPaidOnceTheStockIsAtFivePercentOrLess) {
    struct Case {
        int porcentaje;
        bool paid;
    };
    // The limit itself pays: 6 gives nothing, 5 gives the 5000 points, and so does an empty stock
    // at 0.
    for (const Case& c : std::vector<Case>{{6, false}, {5, true}, {4, true}, {0, true}}) {
        PanelGame game;
        game.board("QpanelPorcentaje", 100);
        game.state.porcentaje = c.porcentaje;
        game.frame();
        EXPECT_EQ(game.state.puntos, c.paid ? 5000 : 0) << c.porcentaje;
        // The flag becomes 1 together with the payment and stays 0 without it; it is what keeps
        // the bonus from being paid again.
        EXPECT_EQ(game.state.cobrarPorcentaje, c.paid) << c.porcentaje;
    }
    // A share a little above 5 % shows, and pays, as 5 %: 27 pieces of 500 are 5.4 %.
    PanelGame game;
    game.board("QpanelPorcentaje", 500);
    // takeFromStock removes one piece, which leaves the 27 of 500. The share is kept as a whole
    // number, so 5.4 becomes 5 and meets the limit.
    game.state.numPiezas = 28;
    core::takeFromStock(*game.rt);
    ASSERT_EQ(game.state.porcentaje, 5);
    game.frame();
    EXPECT_EQ(game.state.puntos, 5000);
}

// "--scene" on a percentage board with a fresh save: the stock is 0.
TEST(ModePanelPorcentaje, AStockOfNothingIsEmptyNotADivisionByZero) {
    PanelGame game;
    // The total is 0 as well, so the share cannot come from dividing by it; taking a piece has to
    // give 0 directly.
    game.board("QpanelPorcentaje", 0);
    core::takeFromStock(*game.rt);
    EXPECT_EQ(game.state.porcentaje, 0);
}

TEST(ModePanelPorcentaje, FromSixToFourPercentPaysOnceWithTheBarAndAFloatingText) {
    PanelGame game;
    // The target gives the bar's scale below: 1000 points plus the bonus of 5000 are 6000, and
    // 6000 / 20000 = 0.3.
    game.state.objetivoPuntos = 20000;
    auto& rt = game.board("QpanelPorcentaje", 50);
    game.state.puntos = 1000;
    game.state.porcentaje = 6;
    // Several frames at 6 show that waiting just above the limit pays nothing, however often the
    // panel updates.
    game.frames(3);
    EXPECT_EQ(game.state.puntos, 1000);
    game.state.porcentaje = 4;
    game.state.pausa = 1;  // paid under a pause too
    game.frame();
    EXPECT_EQ(game.state.puntos, 6000);
    EXPECT_DOUBLE_EQ(rt.first<match::QbarraPuntos>()->scaleX, 0.3);
    auto* text = rt.first<match::textoFlotante>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->texto, "+5000");
    EXPECT_EQ(text->color, (platform::Colour{255, 255, 0}));
    EXPECT_EQ(text->x, match::kModePanel.x + 230);
    EXPECT_EQ(text->yOrigen, match::kModePanel.y + 100);
    // The share falls further, still under the limit, but the bonus is marked as paid and the
    // points stay at 6000. The 40 frames also outlast the floating text, so the pointer taken
    // above must not be used after them.
    game.state.porcentaje = 2;
    game.frames(40);
    EXPECT_EQ(game.state.puntos, 6000);
    EXPECT_EQ(rt.count<match::textoFlotante>(), 0);
}

TEST(ModePanelPorcentaje, OnlyThePercentagePanelPays) {
    for (const PanelKind& k : panelKinds()) {
        if (k.tipoJuego == core::GameMode::Percentage) continue;
        PanelGame game;
        game.board(k.type, 100);
        // A share that would pay on a percentage board, placed in the state by hand, since these
        // panels do not keep one themselves.
        game.state.porcentaje = 3;
        game.frame();
        EXPECT_EQ(game.state.puntos, 0) << k.type;
    }
}

TEST(ModePanelImages, EveryModeHasAPictureAndOtherNumbersNone) {
    PanelGame game;
    // The modes are numbered 0 to 5 without a gap. The numbers on either side, -1 and 6, must give
    // an empty name and not the picture of a neighbouring mode.
    for (int tipo = 0; tipo <= 5; ++tipo)
        EXPECT_GE(game.sprites.find(match::modePanelImage(static_cast<core::GameMode>(tipo))), 0)
            << tipo;
    EXPECT_TRUE(match::modePanelImage(static_cast<core::GameMode>(6)).empty());
    EXPECT_TRUE(match::modePanelImage(static_cast<core::GameMode>(-1)).empty());
}

}  // namespace
}  // namespace vorlen::testing
