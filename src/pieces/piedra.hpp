#pragma once
// The stone: an obstacle that drops in place of some refills.

#include "pieces/pieza_especial.hpp"

namespace vorlen::pieces {

class Qpiedra final : public PiezaEspecial {
    VORLEN_OBJECT(Qpiedra, core::Qgema)
public:
    double conGranada = 0;
    void onCreate() override;
    void onEndUpdate() override { opacity = 1; }
    void describe(platform::FieldSink& sink) const override;
};

}  // namespace vorlen::pieces
