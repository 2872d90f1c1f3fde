#pragma once
// The grenade, grown by the tenth gem of a move, and the coin, a kind of grenade: a query for
// grenades finds coins too.

#include "pieces/pieza_especial.hpp"

namespace vorlen::pieces {

class Qgranada : public PiezaEspecial {
    VORLEN_OBJECT(Qgranada, core::Qgema)
public:
    void onCreate() override;
};

class Qcoin final : public Qgranada {
    VORLEN_OBJECT(Qcoin, Qgranada)
public:
    void onCreate() override;
    void onUpdate() override;
};

}  // namespace vorlen::pieces
