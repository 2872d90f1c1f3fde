/*
 * Counts a bomb down by the match's turn number. The turn at which it goes is fixed once, and each
 * update works out the turns left from it, so no separate tick is needed. At zero the piece is
 * removed and its column refilled.
 */
#include "pieces/explota_contador.hpp"

#include <cmath>

#include "core/cell_index.hpp"
#include "core/match_state.hpp"
#include "core/ports.hpp"
#include "core/removal.hpp"
#include "platform/numbers.hpp"
#include "core/present/sound.hpp"
#include "core/present/text.hpp"
#include "platform/canvas.hpp"
#include "platform/random.hpp"

namespace vorlen::pieces {

void QexplotaContador::onCreate() {
    createSpecial("Qspr_explotaContador", core::kIdleOpacity);
    // A draw of 4.6 rounds to 5; at turn 4 the piece then goes at turn 9.
    contadorExplosion = std::round(rt().devices().random.uniform(3, 6));
    maxContadorExplosion = core::matchState(rt()).turno + contadorExplosion;
}

bool QexplotaContador::setField(std::string_view name, const platform::Value& value) {
    if (name != "contadorExplosion" || !std::holds_alternative<double>(value)) return false;
    contadorExplosion = std::get<double>(value);
    // The end turn must move too, or the next update would overwrite the given number.
    maxContadorExplosion = core::matchState(rt()).turno + contadorExplosion;
    return true;
}

void QexplotaContador::onUpdate() {
    contadorExplosion = maxContadorExplosion - core::matchState(rt()).turno;
    if (!platform::approxGreater(contadorExplosion, 0)) {
        remove();
        return;
    }
    if (obstacleFallStep(false) == FallStep::OffScene) remove();
}

void QexplotaContador::onRemove() {
    // No points are paid here, and the refill does not depend on recompensa.
    core::matchPort(rt()).particle(rt(), x + 32, y + 32, 2);
    core::refillForSpecialPiece(rt(), x);
}

void QexplotaContador::land() {
    core::sonido(rt(), core::kCueLanding);
    caer = false;
}

void QexplotaContador::onDraw(platform::Canvas& canvas) {
    drawSelf(canvas);
    canvas.setHAlign(platform::HAlign::Centre);
    core::textoColor(canvas, x + 32, y + 10, 1, contadorExplosion, {255, 255, 0}, {0, 0, 0}, 1);
    // Puts the alignment back so that centring does not carry over to later text.
    canvas.setHAlign(platform::HAlign::Left);
}

void QexplotaContador::describe(platform::FieldSink& sink) const {
    describePiece(sink);
    sink.field("contadorExplosion", contadorExplosion);
    sink.field("maxContadorExplosion", maxContadorExplosion);
}

}  // namespace vorlen::pieces
