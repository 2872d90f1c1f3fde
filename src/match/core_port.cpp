#include "match/core_port.hpp"

#include "match/dificultad_desafio.hpp"
#include "match/fin_partida.hpp"
#include "match/hud.hpp"
#include "match/misiones.hpp"
#include "match/mode_panels.hpp"

namespace vorlen::match {

namespace {

bool panelExists(const platform::Runtime& rt, core::ModePanel panel) {
    switch (panel) {
        case core::ModePanel::MovesSurvivor:
            return rt.exists<QexplosionesSurvivor>();
        case core::ModePanel::TimeSurvivor:
            return rt.exists<QtiempoSurvivor>();
        case core::ModePanel::Percentage:
            return rt.exists<QpanelPorcentaje>();
        case core::ModePanel::Supplies:
            return rt.exists<QpanelSuministros>();
    }
    return false;
}

void gemMission(platform::Runtime& rt, int color) {
    // The restraint mission counts first, then the collect mission.
    misionRestriccion(rt, color);
    misionRecoger(rt, color);
}

}  // namespace

core::MatchPort corePort() {
    core::MatchPort port;
    port.floatingText = crearTextoFlotante;
    port.particle = crearParticula;
    port.targetBarRule = reglaBarraPuntos;
    port.congratulation = crearFelicitacion;
    port.challengeRamp = dificultadDesafio;
    port.gemMission = gemMission;
    port.stoneMission = misionPiedra;
    port.bigMoveMission = misionJugadaGrande;
    port.openEndScreen = abrirFinPartida;
    port.panelExists = panelExists;
    return port;
}

}  // namespace vorlen::match
