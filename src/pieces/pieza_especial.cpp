/*
 * Gives special pieces a common starting record, a fall for obstacles and a way to catch light
 * from lit neighbours. An update tries the fall first and looks for light only when that step
 * reports no movement and the piece is idle.
 */
#include "pieces/pieza_especial.hpp"

#include "core/celdas.hpp"
#include "core/retirada.hpp"

namespace vorlen::pieces {

void PiezaEspecial::crearEspecial(const char* sprite, double opacidad) {
    setSprite(sprite);
    empujeArriba();
    color = core::kColorEspecial;
    tipo = core::PieceKind::Piece;
    fase = core::Phase::Idle;
    seleccionada = false;
    caer = false;
    destruir = false;
    recompensa = true;
    opacity = opacidad;
    showFrame(0);
}

void PiezaEspecial::onUpdate() {
    if (!caerOAterrizar() && fase == core::Phase::Idle) recogerLuzEspecial();
}

PiezaEspecial::Caida PiezaEspecial::caerObstaculo(bool pasaSuelos) {
    platform::Runtime& r = rt();
    const core::Qgema* below = core::piezaEnCelda(r, x, y + 64);
    if (below == nullptr) {
        // The piece waits where it is and caer keeps its value, so a fall that was under way goes
        // on once the removals are over.
        if (core::QexisteGemaDestruyendo(r)) return Caida::Quieta;
        core::moverPieza(*this, x, y + 64);
        caer = true;
        const platform::SceneDefinition* scene = r.sceneDefinition();
        // Tested after the move: with a scene height of 640, the step from 576 to 640 still gives
        // Cae and the next, to 704, gives FueraDeEscena. With no scene definition the piece never
        // counts as out.
        return scene != nullptr && y > scene->height ? Caida::FueraDeEscena : Caida::Cae;
    }
    if (caer) {
        // Reached only with caer set, so a piece already at rest on a floor stays there until the
        // cell below empties.
        if (pasaSuelos && below->type().isA(core::Qsuelo::typeInfo())) {
            core::moverPieza(*this, x, y + 64);
            return Caida::Cae;
        }
        aterrizar();
        return Caida::Aterriza;
    }
    if (fase == core::Phase::Idle) recogerLuzEspecial();
    return Caida::Quieta;
}

void PiezaEspecial::recogerLuzEspecial() {
    for (const core::Vecino& v : core::kVecinosRecogida) {
        const core::Qgema* p = core::piezaEnCelda(rt(), x + v.dx, y + v.dy);
        if (p != nullptr && p->color == core::kColorEspecial && p->fase == core::Phase::Lit) {
            seleccionada = true;
            opacity = 1;
            return;
        }
    }
}

void PiezaEspecial::onRemove() { core::reponerPiezaEspecial(rt(), x); }

}  // namespace vorlen::pieces
