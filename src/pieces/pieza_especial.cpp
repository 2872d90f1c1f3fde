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
