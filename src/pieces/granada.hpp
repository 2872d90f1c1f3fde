#pragma once
// The grenade, grown by the tenth gem of a move: a first tap arms its row (and the columns of
// the grenades on it, or the whole board), a second tap blows what is armed away. The coin is a
// kind of grenade: a query for grenades finds coins too, and the coin shares the grenade's
// update and removal; the arming and the blast tell grenades by their picture instead.

#include "pieces/special_piece.hpp"

namespace vorlen::pieces {

class Qgranada : public SpecialPiece {
    VORLEN_OBJECT(Qgranada, core::Qgema)
public:
    void onCreate() override;
    // Falling, landing, the light pick-up, and going off.
    void onUpdate() override;
    void onTap() override;
    // Shared with the coin: a particle, the tier's points without the booster, a plain gem.
    void onRemove() override;

    // Whether a piece shows the grenade's picture (a coin does not).
    static bool showsGrenade(const core::Qgema& pieza);

private:
    void arm();
    void fire();
};

class Qcoin final : public Qgranada {
    VORLEN_OBJECT(Qcoin, Qgranada)
public:
    void onCreate() override;
    // Collected at any time: one coin into the save file, then removed with its points.
    void onTap() override;
};

}  // namespace vorlen::pieces
