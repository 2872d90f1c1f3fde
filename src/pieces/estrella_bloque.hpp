#pragma once
// Star blocks: obstacles with lives that neighbouring gem removals wear down.

#include "pieces/special_piece.hpp"
#include "platform/numbers.hpp"
#include "platform/runtime.hpp"

namespace vorlen::pieces {

class QestrellaBloque : public SpecialPiece {
    VORLEN_OBJECT(QestrellaBloque, core::Qgema)
public:
    int vidas = 1;
    // Whether a neighbouring removal may take a life; once per move, and not before landing.
    bool permitirExplosion = true;
    void onCreate() override;
    // A lost life pays 200; the last one goes with the block.
    void onUpdate() override;
    void onEndUpdate() override { opacity = 1; }
    void onRemove() override;
    // A slash takes a life, whether or not a neighbouring removal took one this move.
    void golpeFilo(double hazDanyo) override {
        if (platform::approxEqual(hazDanyo, 1)) vidas -= 1;
    }
    void describe(platform::FieldSink& sink) const override;

protected:
    void createStarBlock(int vidasIniciales);
    void land() override;
};

class QestrellaBloque2 final : public QestrellaBloque {
    VORLEN_OBJECT(QestrellaBloque2, QestrellaBloque)
public:
    void onCreate() override;
};

// A gem removed at (x, y): each star block in one of its four neighbouring cells that may
// lose a life loses one.
void QEstrellaCerca(platform::Runtime& rt, double x, double y);
// At the close of a move every star block may lose a life again.
void QEstrellasReset(platform::Runtime& rt);

}  // namespace vorlen::pieces
