/*
 * Finds the piece standing on a board cell and answers questions about the whole board. An index
 * in the scene's data maps exact coordinates to piece handles: registrarPieza enters a piece,
 * moverPieza carries it to another cell, and piezaEnCelda looks it up and checks each handle
 * against the live piece. A piece must be registered to be found there, and moved through
 * moverPieza to be found at its new place. The other checks scan the pieces through the runtime.
 */
#include "core/celdas.hpp"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "core/gema.hpp"
#include "platform/debug_log.hpp"
#include "platform/numbers.hpp"
#include "pieces/granada.hpp"

namespace vorlen::core {

using platform::approxEqual;

Qgema* piezaEnCeldaRecorriendo(const platform::Runtime& rt, double px, double py) {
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

struct Celda {
    // Exact coordinates, not rounded to the grid: a piece at y = 200, between the rows at 192 and
    // 256, has a key of its own.
    double x, y;
    bool operator==(const Celda&) const = default;
};
struct HashCelda {
    size_t operator()(const Celda& c) const {
        const auto hx = std::hash<double>{}(c.x), hy = std::hash<double>{}(c.y);
        return hx ^ (hy + 0x9e3779b97f4a7c15ULL + (hx << 6) + (hx >> 2));
    }
};

// The pieces by the cell they stand on; lives as long as the scene.
struct IndiceCeldas {
    std::unordered_map<Celda, std::vector<platform::Handle>, HashCelda> celdas;
};

}  // namespace

void registrarPieza(Qgema& pieza) {
    pieza.rt().sceneData<IndiceCeldas>().celdas[{pieza.x, pieza.y}].push_back(pieza.handle());
}

void moverPieza(Qgema& pieza, double nx, double ny) {
    auto& celdas = pieza.rt().sceneData<IndiceCeldas>().celdas;
    // The piece must still hold its old coordinates here, since they are the key to the entry
    // being taken out; they are overwritten only afterwards.
    auto it = celdas.find({pieza.x, pieza.y});
    if (it != celdas.end()) {
        auto& entries = it->second;
        entries.erase(std::remove(entries.begin(), entries.end(), pieza.handle()), entries.end());
        if (entries.empty()) celdas.erase(it);
    }
    pieza.x = nx;
    pieza.y = ny;
    celdas[{nx, ny}].push_back(pieza.handle());
}

Qgema* piezaEnCelda(platform::Runtime& rt, double px, double py) {
    auto& celdas = rt.sceneData<IndiceCeldas>().celdas;
    auto it = celdas.find({px, py});
    if (it == celdas.end()) return nullptr;
    // Of the live pieces standing there, the first created; entries of pieces gone are dropped.
    Qgema* found = nullptr;
    auto& entries = it->second;
    for (size_t i = 0; i < entries.size();) {
        Qgema* p = rt.get<Qgema>(entries[i]);
        if (p == nullptr || p->x != px || p->y != py) {
            // Only a handle that no longer leads to any object is erased. A live piece whose
            // coordinates have changed is passed over and its entry kept.
            if (p == nullptr && rt.find(entries[i]) == nullptr) {
                entries.erase(entries.begin() + static_cast<long>(i));
                continue;
            }
        } else if (found == nullptr || p->id() < found->id()) {
            // moverPieza appends, so the list is in order of arrival, not of creation, and the
            // lowest id has to be sought through all of it.
            found = p;
        }
        ++i;
    }
    return found;
}

bool QexisteGemaCercaColorTipo(platform::Runtime& rt, double px, double py, double color,
                               double tipo) {
    // `tipo` describes the asking piece; a neighbour is compared by colour alone.
    if (!approxEqual(tipo, 1)) return false;
    for (const Vecino& v : kVecinos) {
        const Qgema* p = piezaEnCelda(rt, px + v.dx, py + v.dy);
        if (p != nullptr && approxEqual(p->color, color)) return true;
    }
    return false;
}

int numeroPiezas(const platform::Runtime& rt) { return rt.count<Qgema>(); }
int numeroSuelos(const platform::Runtime& rt) { return rt.count<Qsuelo>(); }

bool QexisteGemaCayendo(const platform::Runtime& rt) {
    bool any = false;
    rt.forEach<Qgema>([&](Qgema& p) { any = any || approxEqual(p.caer, 1); });
    return any;
}

bool QexisteGemaDestruyendo(const platform::Runtime& rt) {
    bool any = false;
    rt.forEach<Qgema>([&](Qgema& p) { any = any || approxEqual(p.fase, kFaseRetirar); });
    return any;
}

void QquitarSeleccion(platform::Runtime& rt) {
    rt.forEach<Qgema>([](Qgema& p) {
        // Either sign is enough, so a piece at full opacity is reset even if its phase is not the
        // lit one.
        if (approxEqual(p.fase, kFaseEncendida) || approxEqual(p.opacity, 1)) {
            p.seleccionada = 0;
            p.fase = kFaseReposo;
            p.opacity = kOpacidadReposo;
        }
    });
}

bool QquedanCombinaciones(platform::Runtime& rt) {
    bool found = false;
    rt.forEach<Qgema>([&](Qgema& p) {
        // Once a pair is found, the remaining visits return at once, as the scan itself is not
        // stopped. Pieces of the special colour do not start a search.
        if (found || approxEqual(p.color, kColorEspecial)) return;
        if (QexisteGemaCercaColorTipo(rt, p.x, p.y, p.color, p.tipo)) found = true;
    });
    if (found) {
        rt.debugLine("HAY CERCA!");
        return true;
    }
    // A grenade counts as a move left even when no two neighbours match.
    if (rt.exists<pieces::Qgranada>()) {
        rt.debugLine("HAY GRANADA");
        return true;
    }
    rt.debugLine("NO HAY NADA!");
    return false;
}

}  // namespace vorlen::core
