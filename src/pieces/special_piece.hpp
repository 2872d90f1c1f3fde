#pragma once
// What the special pieces share: colour 100, the piece record as a grenade keeps it, and the
// fall of a gem. Each kind's own rules live with it.

#include "core/gema.hpp"

namespace vorlen::pieces {

class SpecialPiece : public core::Qgema {
public:
    void onUpdate() override;
    void onTap() override {}
    void onRemove() override;

protected:
    // The creation every special kind starts with: the upward push, then the record.
    void createSpecial(const char* sprite, double opacidad);
    // Special pieces land without a cue unless their kind says otherwise.
    void land() override { caer = false; }
    // The light pick-up of special pieces: a neighbour of colour 100 that is lit lights this
    // piece, which neither advances its state nor passes the light on.
    void pickUpLightSpecial();

    // What a falling step came to.
    enum class FallStep { Still, Falls, Lands, OffScene };
    // The fall of an obstacle: a cell a frame while the cell below is empty and nothing waits
    // to be removed, then landing (land) on what is below; with `pasaSuelos`, a falling
    // piece sinks through floor cells as well (not held by pieces waiting to be removed). At
    // rest, the light pick-up. FueraDeEscena: the piece has just fallen below the scene.
    FallStep obstacleFallStep(bool pasaSuelos);
};

}  // namespace vorlen::pieces
