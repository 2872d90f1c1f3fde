#pragma once
// What paid each addition to `puntos`, item by item, for whoever holds the score to the
// scoring rules (the monkey re-adds every frame's items with its own table). The game keeps no
// record of its own: with no listener plugged into the match state, noting an item does nothing.

namespace vorlen::platform {
class Runtime;
}

namespace vorlen::core {

enum class PointsCause {
    Gem,               // a gem removed with reward; `place` is its place in the move
    SpecialPiece,      // a grenade or a coin removed with reward; `place` is the move's count
    Stone,             // a stone removed with reward, or sunk out of the board
    StarBlockLife,     // a life a star block lost, paid by its update
    StarBlockRemoved,  // a star block removed with reward, paid by its removal
    SupplyDelivered,   // a supply removed: delivered, slashed or paid back once lost
    SupplyLost,        // a supply that fell out of the scene, before its removal pays it back
    StockBonus,        // the percentage stock drained to 5 %
    MissionBonus,      // a mission completed
};

struct PointsItem {
    PointsCause cause = PointsCause::Gem;
    int place = 0;
    int points = 0;  // what was added to `puntos`
};

class PointsListener {
public:
    virtual ~PointsListener() = default;
    virtual void paid(const PointsItem& item) = 0;
};

// Tells the match state's listener, if one is plugged in, that `points` were just added to
// `puntos` for `cause`.
void notePoints(platform::Runtime& rt, PointsCause cause, int points, int place = 0);

}  // namespace vorlen::core
