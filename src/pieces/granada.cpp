#include "pieces/granada.hpp"

namespace vorlen::pieces {

void Qgranada::onCreate() { crearEspecial("Qspr_granada", core::kOpacidadReposo); }

void Qcoin::onCreate() {
    crearEspecial("Qspr_coin", 1);
    frameSpeed = 0.35;
}

void Qcoin::onUpdate() {
    // A clearing of the selection lowers every opaque piece; the coin always shows in full.
    if (opacity < 1) opacity = 1;
    PiezaEspecial::onUpdate();
}

}  // namespace vorlen::pieces
