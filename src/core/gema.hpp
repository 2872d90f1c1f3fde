#pragma once
// The piece family. `Qgema` is both the plain gem and the family of every board piece: floor
// cells and special pieces derive from it, so family-wide queries find them all.

#include "platform/object.hpp"

namespace vorlen::core {

// The states of `fase`.
enum class Phase : int {
    Idle = 0,
    Lit = 1,
    Detonating = 2,
    ToRemove = 3,
    Marked = 4,  // marked by a grenade
    Fired = 5,   // a grenade that went off
};
// The next state. A grenade going off moves its neighbours one state on, whatever state they
// are in, so a piece may stand past the last named state (a marked gem between two grenades
// that go off); nothing acts on such a piece.
inline Phase nextPhase(Phase fase) { return static_cast<Phase>(static_cast<int>(fase) + 1); }

// `tipo`: the floor cells, and every other piece, which the same-colour tests look at.
enum class PieceKind : int { Floor = 0, Piece = 1 };

// `color`: 0 to 5 the gem colours; the floor and the special pieces have colours of their own.
inline constexpr int kSpecialColour = 100;
inline constexpr int kFloorColour = -1;
inline constexpr double kIdleOpacity = 0.65;

class Qgema : public platform::Object {
    VORLEN_OBJECT(Qgema, platform::Object)
public:
    // Pieces draw clipped to the board, so that new ones enter from its top edge.
    Qgema() { drawLayer = platform::DrawLayer::Pieces; }
    // The piece record.
    int color = 0;
    PieceKind tipo = PieceKind::Piece;
    Phase fase = Phase::Idle;
    bool seleccionada = false;
    bool caer = false;       // moved down in its last update and not yet landed
    bool recompensa = true;  // removed with reward (points, missions); the death ray clears it
    bool destruir = false;   // a marked grenade set to go off

    ~Qgema() override;
    // The gem's creation: the upward push, reward, colour by the board's colour count.
    void onCreate() override;
    // Every frame: falling or landing first; a piece that neither falls nor lands drops its
    // light when no neighbour of its colour is left, or, idle, picks up the light of a lit
    // neighbour. Then it acts on the selection it holds.
    void onUpdate() override;
    void onTap() override;
    // A lit gem glows in its colour behind its picture.
    void onDraw(platform::Canvas& canvas) override;
    // The gem's removal rules: feedback, score, refill.
    void onRemove() override;
    void describe(platform::FieldSink& sink) const override;

    // The light step: a selected idle gem lights up and passes the selection to neighbours of
    // its colour.
    void QseleccionFase0();
    // The detonation step: a selected detonating gem goes to removal and passes the detonation
    // to lit neighbours of its colour.
    void QdestruccionFase2();
    // Whether one of the four cells around (px, py) holds a piece of this piece's colour, for a
    // piece that is no floor cell.
    bool QexisteGemaCerca(double px, double py) const;
    // A scimitar slash overlaps the piece: while it hurts, the piece goes with its reward,
    // unless it is a supply or a counter-bomb.
    virtual void golpeFilo(double hazDanyo);
    // A death ray overlaps the piece: while it hurts, the piece goes without reward, unless
    // it is a supply or a counter-bomb.
    virtual void golpeRayo(double hazDanyo);

protected:
    // Moves the new piece up a cell at a time while another piece's box overlaps its cell.
    void pushUp();
    // The falling and landing rules of the update. True when one of them applied: the piece
    // then neither drops nor picks up the light in this frame.
    bool fallOrLand();
    // What a piece does as it lands; the gem plays cue 1.
    virtual void land();
    // An idle gem beside a lit gem of its colour joins the selection (the light spreads).
    void pickUpLight();
    // The last step of every update, for a selected piece: idle, it lights and passes the
    // selection on; detonating, it passes the detonation on; marked for removal, it goes.
    void actOnSelection();
    void describePiece(platform::FieldSink& sink) const;
};

// The floor cell: the fixed support of its column. It never falls, is never selected by a
// tap and nothing removes it.
class Qsuelo final : public Qgema {
    VORLEN_OBJECT(Qsuelo, Qgema)
public:
    void onCreate() override;
    void onUpdate() override {}
    void onTap() override {}
    void onRemove() override {}
    void golpeFilo(double) override {}
    void golpeRayo(double) override {}
};

}  // namespace vorlen::core
