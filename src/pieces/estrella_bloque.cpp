/*
 * Runs the star block's life cycle. QEstrellaCerca takes lives from blocks beside a removed gem,
 * and each block notices the loss in its next update, where it pays points or goes. The
 * permitirExplosion flag ties the parts together: a hit clears it, and landing or QEstrellasReset
 * sets it again.
 */
#include "pieces/estrella_bloque.hpp"

#include "core/board_geometry.hpp"
#include "core/cell_index.hpp"
#include "core/match_state.hpp"
#include "core/points_log.hpp"
#include "core/ports.hpp"
#include "core/removal.hpp"
#include "core/present/sound.hpp"
#include "platform/numbers.hpp"

namespace vorlen::pieces {

void QestrellaBloque::createStarBlock(int vidasIniciales) {
    vidas = vidasIniciales;
    // Decided before the push: a block made above the scene may not lose a life until it
    // lands or a move closes.
    permitirExplosion = y > 0;
    // The frame starts at vidas - 1, so the first update finds no lost life to pay for.
    createSpecial("Qspr_estrellaBloque", core::kIdleOpacity);
    showFrame(vidas - 1);
}

void QestrellaBloque::onCreate() {
    createStarBlock(1);
    core::matchPort(rt()).particle(rt(), x + 32, y + 32, 1);
}

void QestrellaBloque2::onCreate() {
    createStarBlock(2);
    core::matchPort(rt()).particle(rt(), x + 32, y + 32, 2);
}

void QestrellaBloque::onUpdate() {
    platform::Runtime& r = rt();
    // Tested before the frame, so the last life is paid in onRemove and not here as well. A block
    // of two lives hit once pays 200 here and moves from frame 1 to 0; the next hit brings it to
    // onRemove.
    if (vidas <= 0) {
        remove();
        return;
    }
    // The frame remembers the lives already paid for.
    if (static_cast<int>(frame) != vidas - 1) {
        core::matchPort(r).particle(r, x + 32, y + 32, 2);
        showFrame(vidas - 1);
        core::matchState(r).puntos += 200;
        core::notePoints(r, core::PointsCause::StarBlockLife, 200);
        core::matchPort(r).targetBarRule(r);
        core::matchPort(r).floatingText(r, x, y, "+200", core::kYellow);
    }
    if (obstacleFallStep(false) == FallStep::OffScene) remove();
}

void QestrellaBloque::onRemove() {
    platform::Runtime& r = rt();
    // Without a reward the column still gets a gem from the top, but no points.
    if (!recompensa) {
        r.create<core::Qgema>(x, core::kEntryY);
        return;
    }
    core::matchState(r).puntos += 200;
    core::notePoints(r, core::PointsCause::StarBlockRemoved, 200);
    core::matchPort(r).targetBarRule(r);
    core::matchPort(r).floatingText(r, x, y, "+200", core::kYellow);
    core::matchPort(r).particle(r, x + 32, y + 32, 2);
    core::refillForSpecialPiece(r, x);
}

void QestrellaBloque::land() {
    core::sonido(rt(), core::kCueLanding);
    caer = false;
    permitirExplosion = true;
}

void QestrellaBloque::describe(platform::FieldSink& sink) const {
    describePiece(sink);
    sink.field("vidas", vidas);
    sink.field("permitirExplosion", permitirExplosion);
}

void QEstrellaCerca(platform::Runtime& rt, double x, double y) {
    if (!rt.exists<QestrellaBloque>()) return;
    for (const core::Neighbour& v : core::kNeighbours) {
        auto* block = rt.nearest<QestrellaBloque>(x + v.dx, y + v.dy);
        // The nearest block may stand anywhere on the board, so its position must match the
        // neighbouring cell exactly.
        if (block != nullptr && block->x == x + v.dx && block->y == y + v.dy &&
            block->permitirExplosion) {
            block->vidas -= 1;
            block->permitirExplosion = false;
        }
    }
}

void QEstrellasReset(platform::Runtime& rt) {
    rt.forEach<QestrellaBloque>([](QestrellaBloque& b) { b.permitirExplosion = true; });
}

}  // namespace vorlen::pieces
