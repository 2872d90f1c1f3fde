#pragma once
// The core's ports: what the rules of the board ask of the layers above the core. A rule knows
// when a floating text is due, a mission counts or a grenade is made; the match and the pieces
// know how. Each of them fills in its port, and the game plugs both into the match state as it
// composes itself (menus/game_setup.cpp), so the core calls up without including what lies
// above it. The pieces and the tools, which sit below the match, reach it the same way.

#include <string>

#include "core/board_kind.hpp"
#include "platform/colour.hpp"
#include "platform/runtime.hpp"

namespace vorlen::core {

// The colours of the floating texts.
inline constexpr platform::Colour kYellow{255, 255, 0};
inline constexpr platform::Colour kWhite{255, 255, 255};

// The game-mode panels the rules ask about: a board's mode is known by the panel it holds.
enum class ModePanelKind { MovesSurvivor, TimeSurvivor, Percentage, Supplies };

// The match around the board: the HUD, the missions, the challenge ramp, the end screens and
// the mode panels.
struct MatchPort {
    // A floating text at (x, y) that rises 30 pixels and goes.
    void (*floatingText)(platform::Runtime& rt, double x, double y, const std::string& text,
                         platform::Colour colour) = nullptr;
    // A removal particle at (x, y) showing frame `color`.
    void (*particle)(platform::Runtime& rt, double x, double y, double color) = nullptr;
    // The target-bar rule, applied right after every addition of points.
    void (*targetBarRule)(platform::Runtime& rt) = nullptr;
    // The congratulation banner after a big move, unless one is showing.
    void (*congratulation)(platform::Runtime& rt) = nullptr;
    // The challenge ramp, run at the close of every move.
    void (*challengeRamp)(platform::Runtime& rt) = nullptr;
    // The missions: a gem of colour `color` removed with reward, a stone removed with reward,
    // the close of a move of `n` gems (8 or more).
    void (*gemMission)(platform::Runtime& rt, int color) = nullptr;
    void (*stoneMission)(platform::Runtime& rt) = nullptr;
    void (*bigMoveMission)(platform::Runtime& rt, int n) = nullptr;
    // Opens the end screen of that kind; nothing while an end screen exists.
    void (*openEndScreen)(platform::Runtime& rt, EndScreenKind kind) = nullptr;
    // Whether the board holds that mode's panel.
    bool (*panelExists)(const platform::Runtime& rt, ModePanelKind panel) = nullptr;
};

// The special pieces a refill makes.
enum class SpecialPieceKind { Grenade, Coin, Stone, CounterBomb, StarBlock, Supply };

// The special pieces, as the gem's rules and the turn cycle meet them.
struct PiecePort {
    // Makes a special piece at (x, y); its creation rules run at once.
    void (*create)(platform::Runtime& rt, SpecialPieceKind piece, double x, double y) = nullptr;
    // A detonating gem at (x, y) sets off the grenade nearest to it (a coin is a kind of
    // grenade) if that grenade is selected.
    void (*setOffNearestGrenade)(platform::Runtime& rt, double x, double y) = nullptr;
    // Whether a grenade (or a coin) is on the board: the player still has a move.
    bool (*grenadeExists)(const platform::Runtime& rt) = nullptr;
    // A gem removed at (x, y) wears down the star blocks beside it.
    void (*starBlocksNear)(platform::Runtime& rt, double x, double y) = nullptr;
    // At the close of a move every star block may lose a life again.
    void (*starBlocksReset)(platform::Runtime& rt) = nullptr;
};

struct Ports {
    MatchPort match;
    PiecePort pieces;
};

// The ports plugged into the runtime's match state. A port left unfilled stops the game with
// a message naming it: whoever builds a match state must plug the ports in.
const MatchPort& matchPort(platform::Runtime& rt);
const PiecePort& piecePort(platform::Runtime& rt);

}  // namespace vorlen::core
