#pragma once
// The stone: an obstacle that sinks through the floor and leaves the board at the bottom,
// paying 150 points as it goes.

#include "pieces/special_piece.hpp"

namespace vorlen::pieces {

class Qpiedra final : public SpecialPiece {
    VORLEN_OBJECT(Qpiedra, core::Qgema)
public:
    // Set when a grenade blast removes the stone: its floating text then stands on it.
    bool conGranada = false;
    void onCreate() override;
    void onUpdate() override;
    void onEndUpdate() override { opacity = 1; }
    void onRemove() override;
    void describe(platform::FieldSink& sink) const override;
};

}  // namespace vorlen::pieces
