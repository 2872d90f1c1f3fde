#include "pieces/pieza_especial.hpp"

#include "core/retirada.hpp"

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

void PiezaEspecial::onUpdate() { caerOAterrizar(); }

void PiezaEspecial::onRemove() { core::reponerPiezaEspecial(rt(), x); }

}  // namespace vorlen::pieces
