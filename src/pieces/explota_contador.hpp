#pragma once
// The counter-bomb: an obstacle that blocks its cell for a number of closed moves, shown on
// it, then goes and leaves a gem. Neither the slash nor the death ray touches it.

#include "pieces/special_piece.hpp"

namespace vorlen::pieces {

class QexplotaContador final : public SpecialPiece {
    VORLEN_OBJECT(QexplotaContador, core::Qgema)
public:
    double contadorExplosion = 0;     // turns left, drawn on the piece
    double maxContadorExplosion = 0;  // the turn at which it goes
    void onCreate() override;
    void onUpdate() override;
    void onEndUpdate() override { opacity = 1; }
    void onRemove() override;
    void onDraw(platform::Canvas& canvas) override;
    // A board may give a placed counter-bomb its own number of turns.
    bool setField(std::string_view name, const platform::Value& value) override;
    void describe(platform::FieldSink& sink) const override;

protected:
    void land() override;
};

}  // namespace vorlen::pieces
