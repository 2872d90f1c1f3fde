/*
 * Gives the core a set of functions for acting on the special pieces: creating one by kind,
 * setting off a grenade, asking whether one exists, and wearing down or resetting star blocks.
 * corePort fills every slot it sets with a plain function that takes the runtime as an argument,
 * so the port itself holds no state.
 */
#include "pieces/core_port.hpp"

#include "pieces/estrella_bloque.hpp"
#include "pieces/explota_contador.hpp"
#include "pieces/granada.hpp"
#include "pieces/piedra.hpp"
#include "pieces/suministro.hpp"
#include "platform/numbers.hpp"

namespace vorlen::pieces {

namespace {

void create(platform::Runtime& rt, core::SpecialPieceKind piece, double x, double y) {
    switch (piece) {
        case core::SpecialPieceKind::Grenade:
            rt.create<Qgranada>(x, y);
            return;
        case core::SpecialPieceKind::Coin:
            rt.create<Qcoin>(x, y);
            return;
        case core::SpecialPieceKind::Stone:
            rt.create<Qpiedra>(x, y);
            return;
        case core::SpecialPieceKind::CounterBomb:
            rt.create<QexplotaContador>(x, y);
            return;
        case core::SpecialPieceKind::StarBlock:
            rt.create<QestrellaBloque>(x, y);
            return;
        case core::SpecialPieceKind::Supply:
            rt.create<Qsuministro>(x, y);
            return;
    }
}

// The nearest grenade is picked first and tested after, so an unselected one in front means
// nothing goes off. Setting destruir is only a request: the grenade acts on it in its own
// onUpdate.
void setOffNearestGrenade(platform::Runtime& rt, double x, double y) {
    if (auto* granada = rt.nearest<Qgranada>(x, y))
        if (granada->seleccionada) granada->destruir = true;
}

bool grenadeExists(const platform::Runtime& rt) {
    return rt.exists<Qgranada>();
}

}  // namespace

core::PiecePort corePort() {
    core::PiecePort port;
    port.create = create;
    port.setOffNearestGrenade = setOffNearestGrenade;
    port.grenadeExists = grenadeExists;
    port.starBlocksNear = QEstrellaCerca;
    port.starBlocksReset = QEstrellasReset;
    return port;
}

}  // namespace vorlen::pieces
