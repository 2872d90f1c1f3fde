/*
 * Holds the record, obstacle fall and light pick-up that special kinds build on. obstacleFallStep
 * reports what the step came to and leaves the consequence to its caller, which is how a kind
 * decides what leaving the scene means.
 */
#include "pieces/special_piece.hpp"

#include "core/cell_index.hpp"
#include "core/removal.hpp"

namespace vorlen::pieces {

void SpecialPiece::createSpecial(const char* sprite, double opacidad) {
    setSprite(sprite);
    pushUp();
    color = core::kSpecialColour;
    tipo = core::PieceKind::Piece;
    fase = core::Phase::Idle;
    seleccionada = false;
    caer = false;
    destruir = false;
    recompensa = true;
    opacity = opacidad;
    showFrame(0);
}

void SpecialPiece::onUpdate() {
    // Light is sought only when the fall step returns false, so a piece on the move is not lit in
    // the same update.
    if (!fallOrLand() && fase == core::Phase::Idle) pickUpLightSpecial();
}

SpecialPiece::FallStep SpecialPiece::obstacleFallStep(bool pasaSuelos) {
    platform::Runtime& r = rt();
    const core::Qgema* below = core::piezaEnCelda(r, x, y + 64);
    if (below == nullptr) {
        if (core::QexisteGemaDestruyendo(r)) return FallStep::Still;
        core::movePiece(*this, x, y + 64);
        // Remembers the motion for later updates: when a piece is next found below, this flag
        // decides between landing or sinking and simply resting.
        caer = true;
        const platform::SceneDefinition* scene = r.sceneDefinition();
        return scene != nullptr && y > scene->height ? FallStep::OffScene : FallStep::Falls;
    }
    if (caer) {
        if (pasaSuelos && below->type().isA(core::Qsuelo::typeInfo())) {
            core::movePiece(*this, x, y + 64);
            return FallStep::Falls;
        }
        // land() is virtual and its version here clears caer; an override that left it set would
        // make the piece land again on every update.
        land();
        return FallStep::Lands;
    }
    if (fase == core::Phase::Idle) pickUpLightSpecial();
    return FallStep::Still;
}

void SpecialPiece::pickUpLightSpecial() {
    for (const core::Neighbour& v : core::kPickUpNeighbours) {
        const core::Qgema* p = core::piezaEnCelda(rt(), x + v.dx, y + v.dy);
        // Colour and phase must both match, so a lit gem of another colour is passed over. The
        // first match ends the search, as a second would change nothing.
        if (p != nullptr && p->color == core::kSpecialColour && p->fase == core::Phase::Lit) {
            seleccionada = true;
            opacity = 1;
            return;
        }
    }
}

void SpecialPiece::onRemove() { core::refillForSpecialPiece(rt(), x); }

}  // namespace vorlen::pieces
