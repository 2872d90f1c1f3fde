#include "core/removal.hpp"

#include <cmath>

#include "core/board_geometry.hpp"
#include "core/cell_index.hpp"
#include "core/gema.hpp"
#include "core/match_state.hpp"
#include "core/ports.hpp"
#include "platform/numbers.hpp"
#include "platform/random.hpp"

namespace vorlen::core {

using platform::approxEqual;
using platform::approxGreaterEq;

int pointsForPlace(int n) {
    if (n <= 3) return 10;
    if (n <= 5) return 20;
    if (n <= 8) return 40;
    if (n == 9) return 60;
    return 80;
}

void crearGemaChance(platform::Runtime& rt, double x) {
    const double draw = std::round(rt.devices().random.uniform(0, 100));
    if (approxEqual(draw, 23))
        piecePort(rt).create(rt, SpecialPieceKind::Coin, x, kEntryY);
    else
        rt.create<Qgema>(x, kEntryY);
}

void createObstacle(platform::Runtime& rt, double x) {
    const int chance = matchState(rt).chancePiedra;
    const double u = rt.devices().random.uniform(0, 10);
    if (approxGreaterEq(u, chance))
        piecePort(rt).create(rt, SpecialPieceKind::CounterBomb, x, kEntryY);
    else if (chance >= 15)
        piecePort(rt).create(rt, SpecialPieceKind::StarBlock, x, kEntryY);
    else
        piecePort(rt).create(rt, SpecialPieceKind::Stone, x, kEntryY);
}

bool stockExceedsBoard(platform::Runtime& rt) {
    return matchState(rt).numPiezas > pieceCount(rt) - floorCount(rt);
}

void takeFromStock(platform::Runtime& rt) {
    MatchState& s = matchState(rt);
    s.numPiezas -= 1;
    // Halves round away from zero (199 of 200 shows 100 %). A stock of nothing (a board started
    // straight from a fresh save) is an empty one, never a division by zero.
    s.porcentaje =
        s.totalPiezas > 0
            ? platform::nearestInt(static_cast<double>(s.numPiezas) / s.totalPiezas * 100)
            : 0;
}

void refillWithReward(platform::Runtime& rt, double x) {
    MatchState& s = matchState(rt);
    const int n = s.numDestruidas;
    const bool obstaculo = s.caenPiedras && s.divisorPiedras != 0 && n % s.divisorPiedras == 0;
    if (s.totalPiezas != -1) {
        takeFromStock(rt);
        if (!stockExceedsBoard(rt)) return;  // the stock no longer refills the board
        if (n == 10)
            piecePort(rt).create(rt, SpecialPieceKind::Grenade, x, kEntryY);
        else if (obstaculo)
            createObstacle(rt, x);
        else
            crearGemaChance(rt, x);
        return;
    }
    if (n == 10) {
        piecePort(rt).create(rt, SpecialPieceKind::Grenade, x, kEntryY);
    } else if (n == 4 && matchPort(rt).panelExists(rt, ModePanelKind::Supplies)) {
        if (s.suministros > 0) {
            s.suministros -= 1;
            piecePort(rt).create(rt, SpecialPieceKind::Supply, x, kEntryY);
        } else {
            // Every supply has dropped: the column gets an ordinary replacement rather than
            // staying a piece short for the rest of the match.
            crearGemaChance(rt, x);
        }
    } else if (obstaculo) {
        createObstacle(rt, x);
    } else {
        crearGemaChance(rt, x);
    }
}

void refillForSpecialPiece(platform::Runtime& rt, double x) {
    if (matchState(rt).totalPiezas != -1) {
        takeFromStock(rt);
        if (!stockExceedsBoard(rt)) return;
    }
    rt.create<Qgema>(x, kEntryY);
}

}  // namespace vorlen::core
