// The core's ports: each kind of special piece the core asks for is that piece, each mode panel
// it asks about is found by its own kind only, and a match state nobody plugged stops the game
// with a message instead of calling nowhere.

#include "core/ports.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/match_state.hpp"
#include "menus/game_setup.hpp"
#include "test_game.hpp"

namespace vorlen::testing {
namespace {

using core::ModePanelKind;
using core::SpecialPieceKind;

struct PortGame : TestGame {
    PortGame() {
        menus::registerTypes(types);
        scene("Nivel1");
        start("Nivel1");
    }
    // The first object of the scene, which starts empty (a piece may make others as it is made).
    const platform::Object& first() const { return *rt->objectsInOrder().front(); }
};

TEST(Ports, EachSpecialPieceTheCoreAsksForIsThatPiece) {
    const std::pair<SpecialPieceKind, const char*> cases[] = {
        {SpecialPieceKind::Grenade, "Qgranada"},
        {SpecialPieceKind::Coin, "Qcoin"},
        {SpecialPieceKind::Stone, "Qpiedra"},
        {SpecialPieceKind::CounterBomb, "QexplotaContador"},
        {SpecialPieceKind::StarBlock, "QestrellaBloque"},
        {SpecialPieceKind::Supply, "Qsuministro"},
    };
    for (const auto& [piece, name] : cases) {
        SCOPED_TRACE(name);
        PortGame game;
        core::piecePort(*game.rt).create(*game.rt, piece, 128, -64);
        EXPECT_STREQ(game.first().type().name, name);
        EXPECT_EQ(game.first().x, 128);
    }
}

TEST(Ports, ACoinCountsAsAGrenadeOnTheBoard) {
    PortGame game;
    const core::PiecePort& pieces = core::piecePort(*game.rt);
    EXPECT_FALSE(pieces.grenadeExists(*game.rt));
    pieces.create(*game.rt, SpecialPieceKind::Coin, 0, 192);
    EXPECT_TRUE(pieces.grenadeExists(*game.rt));
}

TEST(Ports, EachModePanelIsFoundByItsOwnKindOnly) {
    // The survivor panels share their plain kin's code but not their kind.
    const std::pair<const char*, int> cases[] = {
        {"QpanelExplosiones", -1},
        {"Qtiempo", -1},
        {"QexplosionesSurvivor", static_cast<int>(ModePanelKind::MovesSurvivor)},
        {"QtiempoSurvivor", static_cast<int>(ModePanelKind::TimeSurvivor)},
        {"QpanelPorcentaje", static_cast<int>(ModePanelKind::Percentage)},
        {"QpanelSuministros", static_cast<int>(ModePanelKind::Supplies)},
    };
    const ModePanelKind asked[] = {ModePanelKind::MovesSurvivor, ModePanelKind::TimeSurvivor,
                               ModePanelKind::Percentage, ModePanelKind::Supplies};
    for (const auto& [panel, kind] : cases) {
        SCOPED_TRACE(panel);
        PortGame game;
        ASSERT_NE(game.rt->create(panel, 0, 0), nullptr);
        for (ModePanelKind m : asked)
            EXPECT_EQ(core::matchPort(*game.rt).panelExists(*game.rt, m),
                      static_cast<int>(m) == kind)
                << static_cast<int>(m);
    }
}

TEST(PortsDeathTest, AMatchStateNobodyPluggedStopsTheGameNamingThePort) {
    TestGame game;
    game.scene("A");
    game.start("A");
    game.state.ports = {};
    EXPECT_DEATH(core::matchPort(*game.rt), "the core's match port is not plugged in");
    EXPECT_DEATH(core::piecePort(*game.rt), "the core's pieces port is not plugged in");
}

TEST(Ports, TheGamesOwnStateComesPlugged) {
    const auto made = menus::gameSetup().makeState();
    TestGame game;
    game.state.ports = static_cast<const core::MatchState&>(*made).ports;
    game.scene("A");
    game.start("A");
    // Every member is filled in: neither port stops the game.
    EXPECT_NE(core::matchPort(*game.rt).openEndScreen, nullptr);
    EXPECT_NE(core::piecePort(*game.rt).starBlocksReset, nullptr);
}

}  // namespace
}  // namespace vorlen::testing
