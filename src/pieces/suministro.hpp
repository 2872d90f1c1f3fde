#pragma once
// The supply: dropped on supply boards, it must reach the exit below the board.

#include "pieces/pieza_especial.hpp"

namespace vorlen::pieces {

class Qsuministro final : public PiezaEspecial {
    VORLEN_OBJECT(Qsuministro, core::Qgema)
public:
    void onCreate() override { crearEspecial("Qspr_suministro", core::kOpacidadReposo); }
    void onEndUpdate() override { opacity = 1; }
};

}  // namespace vorlen::pieces
