#include "pieces/suministro.hpp"

#include "core/board_geometry.hpp"
#include "core/board_kind.hpp"
#include "core/cell_index.hpp"
#include "core/match_state.hpp"
#include "core/points_log.hpp"
#include "core/ports.hpp"
#include "core/removal.hpp"
#include "platform/numbers.hpp"

namespace vorlen::pieces {

using platform::approxEqual;

namespace {

// A supply ends the match with the campaign end screen, or the competition's on a competition.
void finishSupplies(platform::Runtime& rt) {
    core::matchPort(rt).openEndScreen(
        rt, core::isCompetition(rt) ? core::EndScreenKind::Competition : core::EndScreenKind::Campaign);
}

}  // namespace

void Qsuministro::onCreate() {
    createSpecial("Qspr_suministro", core::kIdleOpacity);
    collideWith<object76>();
}

void Qsuministro::onUpdate() {
    if (obstacleFallStep(true) == FallStep::OffScene) {
        // Lost: the 1000 its removal pays back cancel out, and the match ends.
        platform::Runtime& r = rt();
        core::matchState(r).puntos -= 1000;
        core::notePoints(r, core::PointsCause::SupplyLost, -1000);
        finishSupplies(r);
        remove();
    }
}

void Qsuministro::onCollision(platform::Object&) { remove(); }

void Qsuministro::onRemove() {
    platform::Runtime& r = rt();
    core::matchState(r).puntos += 1000;
    core::notePoints(r, core::PointsCause::SupplyDelivered, 1000);
    core::matchPort(r).targetBarRule(r);
    core::matchPort(r).floatingText(r, x, y, "+1000", core::kWhite);
    core::refillForSpecialPiece(r, x);
    // The last supply of the board, with none left to drop: the match is won. It still
    // counts itself here.
    if (core::matchState(r).suministros == 0 && r.count<Qsuministro>() == 1) finishSupplies(r);
}

void object76::onCreate() {
    setSprite("Qspr_salidaSuministros");
    frameSpeed = 0.3;
}

}  // namespace vorlen::pieces
