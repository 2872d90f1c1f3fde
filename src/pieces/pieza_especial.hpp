#pragma once
// What the special pieces share: colour 100, the piece record as a grenade keeps it, and the
// fall of a gem. Each kind's own rules live with it.

#include "core/gema.hpp"

namespace vorlen::pieces {

class PiezaEspecial : public core::Qgema {
public:
    void onUpdate() override;
    void onTap() override {}
    void onRemove() override;

protected:
    // The creation every special kind starts with: the upward push, then the record.
    void crearEspecial(const char* sprite, double opacidad);
    // Special pieces land without a cue unless their kind says otherwise.
    void aterrizar() override { caer = 0; }
    // The light pick-up of special pieces: a neighbour of colour 100 that is lit lights this
    // piece, which neither advances its state nor passes the light on.
    void recogerLuzEspecial();
};

}  // namespace vorlen::pieces
