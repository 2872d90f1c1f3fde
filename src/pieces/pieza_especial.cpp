#include "pieces/pieza_especial.hpp"

#include "core/celdas.hpp"
#include "core/retirada.hpp"
#include "platform/numbers.hpp"

namespace vorlen::pieces {

void PiezaEspecial::crearEspecial(const char* sprite, double opacidad) {
    setSprite(sprite);
    empujeArriba();
    color = core::kColorEspecial;
    tipo = 1;
    fase = core::kFaseReposo;
    seleccionada = 0;
    caer = 0;
    destruir = 0;
    recompensa = 1;
    opacity = opacidad;
    showFrame(0);
}

void PiezaEspecial::onUpdate() {
    if (!caerOAterrizar() && platform::approxEqual(fase, core::kFaseReposo)) recogerLuzEspecial();
}

PiezaEspecial::Caida PiezaEspecial::caerObstaculo(bool pasaSuelos) {
    platform::Runtime& r = rt();
    const core::Qgema* below = core::piezaEnCelda(r, x, y + 64);
    if (below == nullptr) {
        if (core::QexisteGemaDestruyendo(r)) return Caida::Quieta;
        core::moverPieza(*this, x, y + 64);
        caer = 1;
        const platform::SceneDefinition* scene = r.sceneDefinition();
        return scene != nullptr && y > scene->height ? Caida::FueraDeEscena : Caida::Cae;
    }
    if (platform::approxEqual(caer, 1)) {
        if (pasaSuelos && below->type().isA(core::Qsuelo::typeInfo())) {
            core::moverPieza(*this, x, y + 64);
            return Caida::Cae;
        }
        aterrizar();
        return Caida::Aterriza;
    }
    if (platform::approxEqual(fase, core::kFaseReposo)) recogerLuzEspecial();
    return Caida::Quieta;
}

void PiezaEspecial::recogerLuzEspecial() {
    for (const core::Vecino& v : core::kVecinosRecogida) {
        const core::Qgema* p = core::piezaEnCelda(rt(), x + v.dx, y + v.dy);
        if (p != nullptr && platform::approxEqual(p->color, core::kColorEspecial) &&
            platform::approxEqual(p->fase, core::kFaseEncendida)) {
            seleccionada = 1;
            opacity = 1;
            return;
        }
    }
}

void PiezaEspecial::onRemove() { core::reponerPiezaEspecial(rt(), x); }

}  // namespace vorlen::pieces
