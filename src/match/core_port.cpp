/*
 * Fills one core::MatchPort with the match's own functions, so the core's calls for feedback,
 * missions and end screens land here. Slots take an existing function directly, except where a
 * local adapter has to turn an enum into a type query or join two mission calls.
 */
#include "match/core_port.hpp"

#include "match/challenge_ramp.hpp"
#include "match/end_screens.hpp"
#include "match/hud.hpp"
#include "match/missions.hpp"
#include "match/mode_panels.hpp"

namespace vorlen::match {

namespace {

// Turns the core's panel kind into a lookup by object type. A kind without its own case falls
// through to false and so reads as absent.
bool panelExists(const platform::Runtime& rt, core::ModePanelKind panel) {
    switch (panel) {
        case core::ModePanelKind::MovesSurvivor:
            return rt.exists<QexplosionesSurvivor>();
        case core::ModePanelKind::TimeSurvivor:
            return rt.exists<QtiempoSurvivor>();
        case core::ModePanelKind::Percentage:
            return rt.exists<QpanelPorcentaje>();
        case core::ModePanelKind::Supplies:
            return rt.exists<QpanelSuministros>();
    }
    return false;
}

void gemMission(platform::Runtime& rt, int color) {
    // The restraint mission counts first, then the collect mission.
    missionRestraint(rt, color);
    missionCollect(rt, color);
}

}  // namespace

core::MatchPort corePort() {
    core::MatchPort port;
    port.floatingText = createFloatingText;
    port.particle = createParticle;
    port.targetBarRule = targetBarRule;
    port.congratulation = createCongratulation;
    port.challengeRamp = dificultadDesafio;
    port.gemMission = gemMission;
    port.stoneMission = missionStone;
    port.bigMoveMission = missionBigMove;
    port.openEndScreen = requestEndScreen;
    port.panelExists = panelExists;
    return port;
}

}  // namespace vorlen::match
