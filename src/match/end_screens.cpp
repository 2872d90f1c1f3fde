#include "match/end_screens.hpp"

#include "core/board_kind.hpp"
#include "core/match_state.hpp"
#include "core/present/language_rule.hpp"
#include "core/present/sound.hpp"
#include "core/present/text.hpp"
#include "match/hud_layout.hpp"
#include "match/missions.hpp"
#include "match/mode_panels.hpp"
#include "match/restart_exit.hpp"
#include "match/rating.hpp"
#include "platform/audio.hpp"
#include "platform/canvas.hpp"
#include "platform/config.hpp"
#include "platform/game_services.hpp"
#include "platform/ini_file.hpp"
#include "platform/numbers.hpp"
#include "progress/save_file.hpp"

namespace vorlen::match {

void requestEndScreen(platform::Runtime& rt, core::EndScreenKind kind) {
    if (endScreenExists(rt)) return;
    switch (kind) {
        case core::EndScreenKind::Campaign:
            rt.create<QfinPartida1>(kFinPartida.x, kFinPartida.y);
            break;
        case core::EndScreenKind::Competition:
            rt.create<QfinPartida2>(kFinPartida.x, kFinPartida.y);
            break;
        case core::EndScreenKind::Challenge:
            rt.create<QfinPartida3>(kFinPartida.x, kFinPartida.y);
            break;
    }
}

bool endScreenExists(const platform::Runtime& rt) {
    return rt.exists<QfinPartida>();
}

namespace {

// A survivor board's bonuses stop counting once the match is over, and are cleared again at
// later stages for any that arrived after the screen opened.
void survivorsToZero(platform::Runtime& rt) {
    core::MatchState& m = core::matchState(rt);
    if (rt.exists<QtiempoSurvivor>()) m.globalTiempo = 0;
    if (rt.exists<QexplosionesSurvivor>()) m.explosiones = 0;
}

// Adds the final score to the experience; the caller has the save file open.
void addExperience(platform::IniStore& saves, double puntos) {
    using progress::Experiencia;
    const double exp = saves.readReal(Experiencia::kSection, Experiencia::kExp, 0);
    saves.writeReal(Experiencia::kSection, Experiencia::kExp, exp + puntos);
}

}  // namespace

// The base --------------------------------------------------------------------------------------

void QfinPartida::openScreen() {
    core::matchState(rt()).pausa = true;
    contador = 0;
    fase = 0;
    screenSpace = true;
    setSprite("Qspr_finPartida");
    // Spanish shows why the match ended; the English picture serves both reasons.
    showFrame(core::isSpanish(rt()) ? (core::matchState(rt()).sinCombinaciones ? 1 : 0) : 2);
}

void QfinPartida::onUpdate() {
    if (!platform::approxLess(fase, kLastStage)) return;
    contador += 1;
    if (platform::approxGreater(contador, kFramesPerStage)) {
        contador = 0;
        fase += 1;
        newStage();
    }
}

std::string QfinPartida::statisticLine(int line) const {
    const core::MatchState& m = core::matchState(rt());
    switch (line) {
        case 0:
            return label() + "= " + platform::formatNumber(m.totalDestruidas);
        case 1:
            return "Combos +4 = " + platform::formatNumber(m.totalCombos4);
        case 2:
            return "Combos +6 = " + platform::formatNumber(m.totalCombos6);
        case 3:
            return "Combos +8 = " + platform::formatNumber(m.totalCombos8);
        default:
            return {};
    }
}

bool QfinPartida::won() const {
    const core::MatchState& m = core::matchState(rt());
    // A first attempt has a target of 0: a match that scored nothing has not made it.
    return platform::approxGreater(m.puntos, 0) && platform::approxGreaterEq(m.puntos, m.objetivoPuntos);
}

bool QfinPartida1::won() const {
    const core::MatchState& m = core::matchState(rt());
    return platform::approxGreaterEq(m.puntos, m.objetivoPuntos / 2);
}

void drawTapLine(platform::Runtime& rt, platform::Canvas& canvas, double x, double y,
                 std::string_view spanish, std::string_view english) {
    canvas.setHAlign(platform::HAlign::Centre);
    core::textoColor(canvas, x, y, 1, core::byLanguage(rt, spanish, english), kTapLineColour,
                     platform::kBlack, 3);
    canvas.setHAlign(platform::HAlign::Left);
}

// The board dimmed, the heading and the picture, then the lines of the stages reached so far
// (line k from stage k on), the score against the target, and the tap line once a tap acts.
void QfinPartida::onDrawScreen(platform::Canvas& canvas) {
    const platform::Colour colour = canvas.colour();
    const double opacity = canvas.opacity();
    canvas.setColour(platform::kBlack);
    canvas.setOpacity(kDim);
    canvas.fillRect(0, 0, 640, 960);
    canvas.setColour(colour);
    canvas.setOpacity(opacity);
    // The heading: won or lost, and the score against the target.
    const core::MatchState& m = core::matchState(rt());
    const bool victory = won();
    std::string heading(victory ? core::byLanguage(rt(), "¡Lo lograste!", "You made it!")
                                : core::byLanguage(rt(), "No lo lograste", "Not this time"));
    heading.append("  ").append(platform::formatNumber(m.puntos));
    if (platform::approxGreater(m.objetivoPuntos, 0))
        heading.append(" / ").append(platform::formatNumber(m.objetivoPuntos));
    canvas.setHAlign(platform::HAlign::Centre);
    core::textoColor(canvas, 320, y + kHeadingY, 3, heading,
                     victory ? platform::Colour{255, 222, 90} : platform::Colour{255, 150, 140},
                     platform::kBlack, 2);
    drawSelf(canvas);
    canvas.setHAlign(platform::HAlign::Left);
    for (int line = 0; line < 4; ++line) {
        if (platform::approxLess(fase, line)) break;
        core::textoColor(canvas, x + kLineX, y + kLineY[line], 1, statisticLine(line),
                         platform::kWhite, platform::kBlack, 1);
    }
    if (tapActs())
        drawTapLine(rt(), canvas, 320, y + kTapLineY, "Toca para seguir", "Tap to continue");
    if (rt().devices().services.boardOffline()) {
        canvas.setHAlign(platform::HAlign::Centre);
        core::textoColor(canvas, 320, y + kOfflineLineY, 1,
                         core::byLanguage(rt(), "sin conexión: esta partida no cuenta",
                                          "offline: this match does not count"),
                         platform::kWhite, platform::kBlack, 3);
        canvas.setHAlign(platform::HAlign::Left);
    }
}

void QfinPartida::describe(platform::FieldSink& sink) const {
    sink.field("fase", fase);
    sink.field("contador", contador);
}

// Campaign ----------------------------------------------------------------------------------------

// The order of these steps is the game's own: the jingle is chosen on the score before the
// restraint mission's bonus is paid, and the rewards come later with the rating.
void QfinPartida1::onCreate() {
    openScreen();
    textoD = core::byLanguage(rt(), "Destruidas ", "Explosions ");
    rt().devices().audio.stopMusic();
    const core::MatchState& m = core::matchState(rt());
    core::playJingle(rt(), platform::approxGreaterEq(m.puntos, m.objetivoPuntos / 2)
                                ? core::kSonidoWin
                                : core::kSonidoLose);
    survivorsToZero(rt());
    progress::publiInter(rt().devices().saves);
    missionsAtCampaignEnd(rt());
}

void QfinPartida1::newStage() {
    if (!platform::approxEqual(fase, kRatingStage)) return;
    survivorsToZero(rt());
    rt().create<QvaloracionPartida>(x + kRatingX, y + kRatingY);
}

void QfinPartida1::describe(platform::FieldSink& sink) const {
    QfinPartida::describe(sink);
    sink.field("textoD", textoD);
}

// Competition -------------------------------------------------------------------------------------

// The music keeps playing and no jingle plays.
void QfinPartida2::onCreate() {
    openScreen();
    const int puntos = core::matchState(rt()).puntos;
    platform::IniStore& saves = rt().devices().saves;
    saves.open(progress::kSaveFile);
    const std::string& clave = rt().sceneName();
    if (platform::approxGreater(puntos, saves.readReal(progress::Puntos::kSection, clave, 0)))
        saves.writeReal(progress::Puntos::kSection, clave, puntos);
    addExperience(saves, puntos);
    saves.close();
    survivorsToZero(rt());
    progress::publiInter(saves);
}

void QfinPartida2::newStage() {
    survivorsToZero(rt());
}

void QfinPartida2::onTap() {
    if (platform::approxLess(fase, 1)) return;
    rt().gotoScene("RoomCompeticion");
}

// Challenge ---------------------------------------------------------------------------------------

// The win jingle plays whatever the score; the music keeps playing.
void QfinPartida3::onCreate() {
    openScreen();
    core::playJingle(rt(), core::kSonidoWin);
    const int puntos = core::matchState(rt()).puntos;
    platform::Devices& devices = rt().devices();
    platform::IniStore& saves = devices.saves;
    saves.open(progress::kSaveFile);
    using progress::Desafio;
    if (platform::approxGreater(puntos, saves.readReal(Desafio::kSection, Desafio::kPuntos, 0))) {
        saves.writeReal(Desafio::kSection, Desafio::kPuntos, puntos);
        if (devices.services.available())
            devices.services.postScore(devices.config.lbChallenge, puntos);
    }
    addExperience(saves, puntos);
    saves.close();
    progress::publiInter(saves);
}

void QfinPartida3::onTap() {
    if (platform::approxLess(fase, 1)) return;
    core::stopJingles(rt());
    rt().gotoScene("roomDesafio");
}

}  // namespace vorlen::match
