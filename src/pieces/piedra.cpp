#include "pieces/piedra.hpp"

#include "core/board_geometry.hpp"
#include "core/celdas.hpp"
#include "core/match_state.hpp"
#include "core/ports.hpp"
#include "core/retirada.hpp"
#include "platform/numbers.hpp"

namespace vorlen::pieces {

void Qpiedra::onCreate() {
    conGranada = false;
    crearEspecial("Qspr_piedra", core::kOpacidadReposo);
}

void Qpiedra::onUpdate() {
    // A falling stone sinks through the floor and leaves the board below the scene.
    if (caerObstaculo(true) == Caida::FueraDeEscena) {
        remove();
        return;
    }
    if (fase == core::Phase::ToRemove) {
        conGranada = true;
        remove();
    }
}

void Qpiedra::onRemove() {
    platform::Runtime& r = rt();
    if (!recompensa) {
        r.create<core::Qgema>(x, core::kEntrada);
        return;
    }
    core::matchState(r).puntos += 150;
    core::matchPort(r).targetBarRule(r);
    core::matchPort(r).floatingText(r, x, conGranada ? y : y - 100, "+150", core::kBlanco);
    core::reponerPiezaEspecial(r, x);
    core::matchPort(r).stoneMission(r);
}

void Qpiedra::describe(platform::FieldSink& sink) const {
    describePieza(sink);
    sink.field("conGranada", conGranada);
}

}  // namespace vorlen::pieces
