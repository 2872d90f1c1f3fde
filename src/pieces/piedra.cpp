#include "pieces/piedra.hpp"

#include "core/board_geometry.hpp"
#include "core/celdas.hpp"
#include "core/match_state.hpp"
#include "core/retirada.hpp"
#include "match/hud.hpp"
#include "match/misiones.hpp"
#include "platform/numbers.hpp"

namespace vorlen::pieces {

using platform::approxEqual;

void Qpiedra::onCreate() {
    conGranada = 0;
    crearEspecial("Qspr_piedra", core::kOpacidadReposo);
}

void Qpiedra::onUpdate() {
    platform::Runtime& r = rt();
    const core::Qgema* below = core::piezaEnCelda(r, x, y + 64);
    if (below == nullptr) {
        if (!core::QexisteGemaDestruyendo(r)) {
            core::moverPieza(*this, x, y + 64);
            caer = 1;
            const platform::SceneDefinition* scene = r.sceneDefinition();
            if (scene != nullptr && y > scene->height) {
                remove();
                return;
            }
        }
    } else if (approxEqual(caer, 1) && below->type().isA(core::Qsuelo::typeInfo())) {
        // A falling stone sinks into the floor cell's place and falls on; this step is not
        // held by pieces waiting to be removed.
        core::moverPieza(*this, x, y + 64);
    } else if (approxEqual(caer, 1)) {
        caer = 0;
    } else if (approxEqual(fase, core::kFaseReposo)) {
        recogerLuzEspecial();
    }
    if (approxEqual(fase, core::kFaseRetirar)) {
        conGranada = 1;
        remove();
    }
}

void Qpiedra::onRemove() {
    platform::Runtime& r = rt();
    if (!approxEqual(recompensa, 1)) {
        r.create<core::Qgema>(x, core::kEntrada);
        return;
    }
    core::matchState(r).puntos += 150;
    match::reglaBarraPuntos(r);
    match::crearTextoFlotante(r, x, approxEqual(conGranada, 1) ? y : y - 100, "+150", match::kBlanco);
    core::reponerPiezaEspecial(r, x);
    match::misionPiedra(r);
}

void Qpiedra::describe(platform::FieldSink& sink) const {
    describePieza(sink);
    sink.field("conGranada", conGranada);
}

}  // namespace vorlen::pieces
