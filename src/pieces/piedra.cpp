/*
 * Moves a stone one fall step per update and pays for it when it goes. Both ways out, past the
 * bottom or marked for removal, end in onRemove, which tells them apart by conGranada.
 */
#include "pieces/piedra.hpp"

#include "core/board_geometry.hpp"
#include "core/cell_index.hpp"
#include "core/match_state.hpp"
#include "core/points_log.hpp"
#include "core/ports.hpp"
#include "core/removal.hpp"
#include "platform/numbers.hpp"

namespace vorlen::pieces {

void Qpiedra::onCreate() {
    conGranada = false;
    createSpecial("Qspr_piedra", core::kIdleOpacity);
}

void Qpiedra::onUpdate() {
    // A falling stone sinks through the floor and leaves the board below the scene.
    if (obstacleFallStep(true) == FallStep::OffScene) {
        remove();
        return;
    }
    if (fase == core::Phase::ToRemove) {
        // Set before remove(), because onRemove reads it to place the text.
        conGranada = true;
        remove();
    }
}

void Qpiedra::onRemove() {
    platform::Runtime& r = rt();
    // Without a reward nothing is paid or counted: a plain gem simply enters at the same x.
    if (!recompensa) {
        r.create<core::Qgema>(x, core::kEntryY);
        return;
    }
    core::matchState(r).puntos += 150;
    core::notePoints(r, core::PointsCause::Stone, 150);
    core::matchPort(r).targetBarRule(r);
    // A stone that fell out has its y past the scene's height, so the text is raised by 100: a
    // stone at y 700 shows it at 600.
    core::matchPort(r).floatingText(r, x, conGranada ? y : y - 100, "+150", core::kWhite);
    core::refillForSpecialPiece(r, x);
    core::matchPort(r).stoneMission(r);
}

void Qpiedra::describe(platform::FieldSink& sink) const {
    describePiece(sink);
    sink.field("conGranada", conGranada);
}

}  // namespace vorlen::pieces
