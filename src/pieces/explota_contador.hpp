#pragma once
// The counter-bomb: an obstacle that goes after a number of closed moves.

#include "pieces/pieza_especial.hpp"

namespace vorlen::pieces {

class QexplotaContador final : public PiezaEspecial {
    VORLEN_OBJECT(QexplotaContador, core::Qgema)
public:
    double contadorExplosion = 0;
    double maxContadorExplosion = 0;
    void onCreate() override;
    void onEndUpdate() override { opacity = 1; }
    void onDraw(platform::Canvas& canvas) override;
    // A board may give a placed counter-bomb its own number of turns.
    bool setField(std::string_view name, const platform::Value& value) override;
    void describe(platform::FieldSink& sink) const override;

protected:
    void aterrizar() override;
};

}  // namespace vorlen::pieces
