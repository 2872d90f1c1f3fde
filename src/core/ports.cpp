/*
 * Hands out the function tables stored in the match state, after testing that every pointer in the
 * requested table is set. The test runs on each access, so callers can call through a member
 * without a null check of their own; a single gap aborts the process.
 */
#include "core/ports.hpp"

#include <cstdio>
#include <cstdlib>

#include "core/match_state.hpp"

namespace vorlen::core {

namespace {

[[noreturn]] void notPlugged(const char* port) {
    std::fprintf(stderr, "vorlen: the core's %s port is not plugged in\n", port);
    std::abort();
}

// A pointer added to MatchPort must join this list, or a null one passes the test.
bool filled(const MatchPort& p) {
    return p.floatingText && p.particle && p.targetBarRule && p.congratulation && p.challengeRamp &&
           p.gemMission && p.stoneMission && p.bigMoveMission && p.openEndScreen && p.panelExists;
}

bool filled(const PiecePort& p) {
    return p.create && p.setOffNearestGrenade && p.grenadeExists && p.starBlocksNear &&
           p.starBlocksReset;
}

}  // namespace

const MatchPort& matchPort(platform::Runtime& rt) {
    const MatchPort& port = matchState(rt).ports.match;
    if (!filled(port)) notPlugged("match");
    return port;
}

const PiecePort& piecePort(platform::Runtime& rt) {
    const PiecePort& port = matchState(rt).ports.pieces;
    if (!filled(port)) notPlugged("pieces");
    return port;
}

}  // namespace vorlen::core
