#pragma once
// The supply: dropped on supply boards, it sinks through the floor to an exit below the board.
// Delivered it pays 1000; lost below the scene it ends the match.

#include "pieces/special_piece.hpp"

namespace vorlen::pieces {

class Qsuministro final : public SpecialPiece {
    VORLEN_OBJECT(Qsuministro, core::Qgema)
public:
    void onCreate() override;
    void onUpdate() override;
    void onEndUpdate() override { opacity = 1; }
    // Delivered at an exit.
    void onCollision(platform::Object& other) override;
    void onRemove() override;
};

// The supply exit below the board; supplies that reach it are delivered.
class object76 final : public platform::Object {
    VORLEN_OBJECT(object76, platform::Object)
public:
    void onCreate() override;
};

}  // namespace vorlen::pieces
