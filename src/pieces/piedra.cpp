#include "pieces/piedra.hpp"

#include "core/board_geometry.hpp"
#include "core/celdas.hpp"
#include "core/match_state.hpp"
#include "core/retirada.hpp"
#include "match/hud.hpp"
#include "match/misiones.hpp"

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
    match::reglaBarraPuntos(r);
    match::crearTextoFlotante(r, x, conGranada ? y : y - 100, "+150", match::kBlanco);
    core::reponerPiezaEspecial(r, x);
    match::misionPiedra(r);
}

void Qpiedra::describe(platform::FieldSink& sink) const {
    describePieza(sink);
    sink.field("conGranada", conGranada);
}

}  // namespace vorlen::pieces
