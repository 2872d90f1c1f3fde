#include "core/parametros.hpp"

#include "content/catalogue.hpp"
#include "core/board_geometry.hpp"
#include "core/board_kind.hpp"
#include "core/cell_index.hpp"
#include "core/match_state.hpp"
#include "core/ports.hpp"
#include "core/present/sound.hpp"
#include "platform/ini_file.hpp"
#include "platform/numbers.hpp"
#include "platform/runtime.hpp"
#include "progress/save_file.hpp"

namespace vorlen::core {

using platform::approxGreaterEq;

void QparametrosIniciales::onCreate() {
    MatchState& s = matchState(rt());
    s.pausa = true;
    s.reset<MoveGroup>();
    destruidas = 0;
    endChecksPending = false;
    rt().clipDrawLayer(platform::DrawLayer::Pieces, kBoardArea);
    rt().create<QparametrosComunes>(x, y);
}

namespace {

// Nothing falls and nothing is about to go off.
bool nothingMoves(platform::Runtime& rt) {
    return !anyPiece(rt, [](const Qgema& p) { return p.caer || p.destruir; });
}

// Frames a piece at state 3 gets to remove itself: a gem or stone that a blast reached in the
// frame of the request goes in its update of that frame, so whatever is still at state 3 after
// these frames is a piece no rule removes (a floor cell, a coin, a supply).
constexpr int kRemovalFrames = 2;

}  // namespace

void requestEndChecks(platform::Runtime& rt) {
    if (auto* controller = rt.first<QparametrosIniciales>()) {
        controller->endChecksPending = true;
        controller->removalWait = 0;
    }
}

void QparametrosIniciales::onUpdate() {
    MatchState& s = matchState(rt());
    if (!movesCountKnown) {
        // The mode panels set the moves when the scene is built, before any update.
        movesCountKnown = true;
        movesAtLastCheck = s.explosiones;
    }
    if (s.comprobacion && !QexisteGemaCayendo(rt())) {
        s.comprobacion = false;
        if (!QquedanCombinaciones(rt())) {
            s.sinCombinaciones = true;
            matchPort(rt()).openEndScreen(rt(), endScreenKindOf(rt()));
        }
    }
    if (s.numDestruidas > destruidas) {
        // The count follows the removals one a frame, so a move cannot close while its
        // detonation still removes a gem every frame.
        destruidas += 1;
    } else if (destruidas > 0) {
        closeMove();
    } else if (endChecksPending && s.numDestruidas == 0 && nothingMoves(rt())) {
        if (QexisteGemaDestruyendo(rt())) {
            if (++removalWait < kRemovalFrames) return;
            // A blast that removed nothing left its row at state 3, holding every fall, and no
            // move will close to clear it: clear it as a close would.
            QquitarSeleccion(rt());
        }
        // Served after the groups-left check above, so that check waits a frame, as after a
        // close, for the refill the action made to start falling.
        endChecksPending = false;
        s.comprobacion = true;
        endChecks();
    }
}

void QparametrosIniciales::closeMove() {
    MatchState& s = matchState(rt());
    platform::Runtime& r = rt();
    QquitarSeleccion(r);
    if (destruidas >= 10) matchPort(r).congratulation(r);
    piecePort(r).starBlocksReset(r);
    matchPort(r).challengeRamp(r);
    s.turno += 1;
    r.debugLine(platform::formatNumber(s.comprobacion));
    s.comprobacion = true;
    r.debugLine(platform::formatNumber(s.comprobacion));
    s.totalDestruidas += s.numDestruidas;

    const bool survivorMoves = matchPort(r).panelExists(r, ModePanelKind::MovesSurvivor);
    const bool survivorTime = matchPort(r).panelExists(r, ModePanelKind::TimeSurvivor);
    struct MoveBonus {
        int desde;
        int* total;
        int jugadas, segundos;
        const char* textoJugadas;
        const char* textoSegundos;
    };
    const MoveBonus clases[] = {
        {8, &s.totalCombos8, 4, 5, "+4 explosiones", "+5 segundos"},
        {6, &s.totalCombos6, 2, 3, "+2 explosiones", "+3 segundos"},
        {4, &s.totalCombos4, 1, 1, "+1 explosi\xC3\xB3n", "+1 segundos"},
    };
    for (const MoveBonus& c : clases) {
        if (s.numDestruidas < c.desde) continue;
        *c.total += 1;
        if (survivorMoves) {
            s.explosiones += c.jugadas;
            matchPort(r).floatingText(r, 150, 50, c.textoJugadas, kYellow);
        }
        if (survivorTime) {
            s.globalTiempo += c.segundos;
            matchPort(r).floatingText(r, 150, 50, c.textoSegundos, kYellow);
        }
        if (c.desde == 8) matchPort(r).bigMoveMission(r, s.numDestruidas);
        break;
    }
    destruidas = 0;
    s.numDestruidas = 0;
    // The close runs the end checks any action of the move asked for.
    endChecksPending = false;
    endChecks();
}

void QparametrosIniciales::endChecks() {
    MatchState& s = matchState(rt());
    platform::Runtime& r = rt();
    const bool survivor = matchPort(r).panelExists(r, ModePanelKind::MovesSurvivor) ||
                          matchPort(r).panelExists(r, ModePanelKind::TimeSurvivor);
    if (survivor && !isCompetition(r) && approxGreaterEq(s.puntos, s.objetivoPuntos))
        matchPort(r).openEndScreen(r, EndScreenKind::Campaign);
    // Exactly 0, or past 0 since the last check: two moves spent before one close (a quick
    // second tap while the last move is still being counted) must not give endless moves. A
    // count that was already below 0 at the last check never ends the match by moves.
    const bool lastMoveSpent = s.explosiones == 0 || (s.explosiones < 0 && movesAtLastCheck > 0);
    movesAtLastCheck = s.explosiones;
    if (lastMoveSpent)
        matchPort(r).openEndScreen(
            r, isCompetition(r) ? EndScreenKind::Competition : EndScreenKind::Campaign);
}

void QparametrosIniciales::describe(platform::FieldSink& sink) const {
    sink.field("destruidas", destruidas);
}

void QparametrosComunes::onCreate() {
    MatchState& s = matchState(rt());
    s.reset<SettingsGroup>();
    gestionSonido(rt());
    musicaId = kMusicBoardB;
    platform::IniStore& saves = rt().devices().saves;
    saves.open(progress::kSaveFile);
    s.objetivoPuntos = saves.readReal(progress::Partida::kSection, progress::Partida::kObjetivoPuntos, 0);
    saves.close();
    if (auto row = content::settingsRow(rt().sceneName())) {
        if (row->numNivel) s.numNivel = *row->numNivel;
        s.maxColores = row->maxColores;
        if (row->quitarPausa) s.pausa = false;
        musicaId = row->musica;
        if (row->caenPiedras) {
            s.caenPiedras = true;
            s.divisorPiedras = row->divisorPiedras;
            s.chancePiedra = row->chancePiedra;
        }
    }
    startMusic(rt(), static_cast<int>(musicaId));
}

void QparametrosComunes::describe(platform::FieldSink& sink) const {
    sink.field("musicaId", musicaId);
}

}  // namespace vorlen::core
