#pragma once
// Board-wide queries on the piece family: the piece at a cell, the same-colour tests, the
// counts, and the clearing of the selection.

#include <vector>

#include "platform/runtime.hpp"

namespace vorlen::core {

class Qgema;
enum class PieceKind : int;

// The piece standing exactly at (px, py), the first in creation order where two stand there;
// nullptr for an empty cell.
Qgema* piezaEnCelda(platform::Runtime& rt, double px, double py);
// The same scan without the cell index (the reference the index is checked against).
Qgema* piezaEnCeldaByScan(const platform::Runtime& rt, double px, double py);
// The cell index: every piece enters it once placed, moves in it as it falls and leaves it
// when its memory is given back. The lookup checks each entry against the piece itself, so a
// removed piece is never returned once its removal rules have run.
void registerPiece(Qgema& pieza);
void movePiece(Qgema& pieza, double nx, double ny);
// A piece's memory is given back: it leaves the index.
void forgetPiece(Qgema& pieza);
// Every piece that entered the index and has not yet given its memory back, removed ones
// included (check alive()), in no particular order: for the board-wide questions whose answer
// does not depend on the family's order.
const std::vector<Qgema*>& indexedPieces(platform::Runtime& rt);
// Whether some live piece passes the test, in no particular order.
template <class Test>
bool anyPiece(platform::Runtime& rt, Test&& test);
// The same-colour test with a given colour and tipo in place of the asking piece's.
bool QexisteGemaCercaColorTipo(platform::Runtime& rt, double px, double py, int color,
                               PieceKind tipo);
int pieceCount(const platform::Runtime& rt);
int floorCount(const platform::Runtime& rt);
// Some piece moved down in its last update and has not landed.
bool QexisteGemaCayendo(platform::Runtime& rt);
// Some piece waits to be removed (state 3): every fall is held back.
bool QexisteGemaDestruyendo(platform::Runtime& rt);
// Every piece lit, or shown at full opacity, or moved out of idle by a grenade's push while
// not selected, goes back to idle at opacity 0.65.
void QquitarSeleccion(platform::Runtime& rt);
// Whether the player still has something to play: a same-colour pair, or a grenade.
bool QquedanCombinaciones(platform::Runtime& rt);

// The four neighbours of a cell in the order the queries test them: above, right, left, below.
struct Neighbour {
    double dx, dy;
};
inline constexpr Neighbour kNeighbours[4] = {{0, -64}, {64, 0}, {-64, 0}, {0, 64}};
// The order of the light pick-up: below, right, left, above.
inline constexpr Neighbour kPickUpNeighbours[4] = {{0, 64}, {64, 0}, {-64, 0}, {0, -64}};
// The pieces at the four neighbours of (px, py) in the given order, as piezaEnCelda finds
// them, with one look for the index.
void piezasVecinas(platform::Runtime& rt, double px, double py, const Neighbour (&order)[4],
                   Qgema* out[4]);

}  // namespace vorlen::core

#include "core/gema.hpp"

namespace vorlen::core {

template <class Test>
bool anyPiece(platform::Runtime& rt, Test&& test) {
    for (const Qgema* p : indexedPieces(rt))
        if (p->alive() && test(*p)) return true;
    return false;
}

}  // namespace vorlen::core
