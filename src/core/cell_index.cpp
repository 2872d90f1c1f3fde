#include "core/cell_index.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/gema.hpp"
#include "core/ports.hpp"
#include "platform/debug_log.hpp"
#include "platform/numbers.hpp"
#include "platform/real_bits.hpp"

namespace vorlen::core {

using platform::approxEqual;

Qgema* piezaEnCeldaByScan(const platform::Runtime& rt, double px, double py) {
    // The nearest member decides; only one standing exactly on the cell counts. Among several
    // at the same distance the first in creation order is the nearest, so the first member
    // exactly at the cell is the answer.
    Qgema* found = nullptr;
    rt.forEach<Qgema>([&](Qgema& p) {
        if (found == nullptr && p.x == px && p.y == py) found = &p;
    });
    return found;
}

namespace {

struct Cell {
    double x, y;
    bool operator==(const Cell&) const = default;
};
struct CellHash {
    size_t operator()(const Cell& c) const {
        // Adding 0 makes -0 and 0, which compare equal, hash alike.
        std::uint64_t h = platform::realBits(c.x + 0.0) * 0x9e3779b97f4a7c15ULL;
        h ^= platform::realBits(c.y + 0.0) + 0x632be59bd9b4e019ULL + (h << 6) + (h >> 2);
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

// The pieces by the cell they stand on; lives as long as the scene. Cells of the lattice
// around the board are kept in a grid; any other position in a map.
struct CellIndex {
    static constexpr int kGridFirstColumn = -4, kGridColumns = 20;
    static constexpr int kGridFirstRow = -64, kGridRows = 96;
    std::vector<std::vector<Qgema*>> rejilla =
        std::vector<std::vector<Qgema*>>(static_cast<size_t>(kGridColumns * kGridRows));
    std::unordered_map<Cell, std::vector<Qgema*>, CellHash> otras;
    // Every registered piece, for the board-wide questions whose answer does not depend on
    // the order of the family.
    std::vector<Qgema*> piezas;

    std::vector<Qgema*>* celda(double x, double y, bool crear) {
        // Inside the grid's range a whole cell number is one that survives the cast to int
        // (NaN fails the range test): the same cells as floor(c) == c, without floor's call.
        const double cx = x / 64, cy = y / 64;
        if (cx >= kGridFirstColumn && cx < kGridFirstColumn + kGridColumns &&
            cy >= kGridFirstRow && cy < kGridFirstRow + kGridRows) {
            const int ix = static_cast<int>(cx), iy = static_cast<int>(cy);
            if (ix == cx && iy == cy) {
                const auto i = static_cast<size_t>((iy - kGridFirstRow) * kGridColumns +
                                                   (ix - kGridFirstColumn));
                return &rejilla[i];
            }
        }
        auto it = otras.find({x, y});
        if (it != otras.end()) return &it->second;
        return crear ? &otras[{x, y}] : nullptr;
    }
    void erase(Qgema& pieza) {
        if (auto* entries = celda(pieza.x, pieza.y, false))
            entries->erase(std::remove(entries->begin(), entries->end(), &pieza), entries->end());
    }
};

}  // namespace

void registerPiece(Qgema& pieza) {
    auto& indice = pieza.rt().sceneData<CellIndex>();
    indice.celda(pieza.x, pieza.y, true)->push_back(&pieza);
    indice.piezas.push_back(&pieza);
}

void movePiece(Qgema& pieza, double nx, double ny) {
    auto& indice = pieza.rt().sceneData<CellIndex>();
    indice.erase(pieza);
    pieza.x = nx;
    pieza.y = ny;
    indice.celda(nx, ny, true)->push_back(&pieza);
}

void forgetPiece(Qgema& pieza) {
    auto& indice = pieza.rt().sceneData<CellIndex>();
    indice.erase(pieza);
    auto& piezas = indice.piezas;
    piezas.erase(std::remove(piezas.begin(), piezas.end(), &pieza), piezas.end());
}

const std::vector<Qgema*>& indexedPieces(platform::Runtime& rt) {
    return rt.sceneData<CellIndex>().piezas;
}

namespace {

Qgema* pieceAt(CellIndex& indice, double px, double py) {
    const auto* entries = indice.celda(px, py, false);
    if (entries == nullptr) return nullptr;
    // Of the live pieces standing there, the first created. A removed piece stays in its cell
    // until its memory is given back, but is no longer live.
    Qgema* found = nullptr;
    for (Qgema* p : *entries)
        if (p->alive() && p->x == px && p->y == py && (found == nullptr || p->id() < found->id()))
            found = p;
    return found;
}

}  // namespace

Qgema* piezaEnCelda(platform::Runtime& rt, double px, double py) {
    return pieceAt(rt.sceneData<CellIndex>(), px, py);
}

void piezasVecinas(platform::Runtime& rt, double px, double py, const Neighbour (&order)[4],
                   Qgema* out[4]) {
    CellIndex& indice = rt.sceneData<CellIndex>();
    for (int i = 0; i < 4; ++i) out[i] = pieceAt(indice, px + order[i].dx, py + order[i].dy);
}

bool QexisteGemaCercaColorTipo(platform::Runtime& rt, double px, double py, int color,
                               PieceKind tipo) {
    if (tipo != PieceKind::Piece) return false;
    for (const Neighbour& v : kNeighbours) {
        const Qgema* p = piezaEnCelda(rt, px + v.dx, py + v.dy);
        if (p != nullptr && p->color == color) return true;
    }
    return false;
}

int pieceCount(const platform::Runtime& rt) { return rt.count<Qgema>(); }
int floorCount(const platform::Runtime& rt) { return rt.count<Qsuelo>(); }

bool QexisteGemaCayendo(platform::Runtime& rt) {
    return anyPiece(rt, [](const Qgema& p) { return p.caer; });
}

bool QexisteGemaDestruyendo(platform::Runtime& rt) {
    return anyPiece(rt, [](const Qgema& p) { return p.fase == Phase::ToRemove; });
}

void QquitarSeleccion(platform::Runtime& rt) {
    rt.forEach<Qgema>([](Qgema& p) {
        // A piece that a grenade's push moved on while it was not selected is caught too: it
        // shows at rest, and nothing else would ever bring it back (at state 3 it would hold
        // every fall for good).
        const bool pushedOrphan = !p.seleccionada && p.fase != Phase::Idle;
        if (p.fase == Phase::Lit || approxEqual(p.opacity, 1) || pushedOrphan) {
            p.seleccionada = false;
            p.fase = Phase::Idle;
            p.opacity = kIdleOpacity;
        }
    });
}

bool QquedanCombinaciones(platform::Runtime& rt) {
    bool found = false;
    rt.forEach<Qgema>([&](Qgema& p) {
        if (found || p.color == kSpecialColour) return;
        if (QexisteGemaCercaColorTipo(rt, p.x, p.y, p.color, p.tipo)) found = true;
    });
    if (found) {
        rt.debugLine("HAY CERCA!");
        return true;
    }
    if (piecePort(rt).grenadeExists(rt)) {
        rt.debugLine("HAY GRANADA");
        return true;
    }
    rt.debugLine("NO HAY NADA!");
    return false;
}

}  // namespace vorlen::core
