// The score server's tickets on the game's side: the pop-ups and the challenge screen ask for
// their board's ticket, a ticket's hand-off goes where the board reads it, and a board that
// started without one says on its end screen that its match does not count.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/board_kind.hpp"
#include "map_game.hpp"
#include "match/end_screens.hpp"
#include "menu_game.hpp"
#include "menus/board_handoff.hpp"
#include "menus/popups.hpp"
#include "menus/selection_screens.hpp"

namespace vorlen::testing {
namespace {

using platform::RecordingCanvas;
using progress::Partida;

std::vector<std::string> ticketsAskedFor(const platform::ScriptedServices& services) {
    std::vector<std::string> out;
    for (const std::string& call : services.calls)
        if (call.rfind("ticket ", 0) == 0) out.push_back(call.substr(7));
    return out;
}

TEST(BoardTickets, TheLevelPopupAsksForItsBoardsTicketInEitherLanguage) {
    for (const char* language : {"es", "en"}) {
        SCOPED_TRACE(language);
        MapGame game;
        game.unlock(20);
        const platform::Point at = menus::nodePosition(20);
        game.save(progress::Mapa::kSection, std::string(progress::Mapa::kXx), at.x);
        game.save(progress::Mapa::kSection, std::string(progress::Mapa::kYy), at.y);
        game.startMap(language);
        game.frames(5);
        EXPECT_TRUE(ticketsAskedFor(game.services).empty());
        game.tapNode(20);
        ASSERT_TRUE(game.rt->exists<menus::QmenuNivel>());
        EXPECT_EQ(ticketsAskedFor(game.services), std::vector<std::string>{"Nivel20"});
    }
}

TEST(BoardTickets, TheCompetitionPopupAsksForItsCompetitionsTicket) {
    MapGame game;
    game.scene("RoomCompeticion");
    game.start("RoomCompeticion");
    ASSERT_TRUE(menus::openCompetitionPopup(*game.rt, 3, 5, 6, 48250));
    EXPECT_EQ(ticketsAskedFor(game.services), std::vector<std::string>{"Competicion3"});
}

// The screen opens on the first challenge; a tap on another asks for that one's ticket.
TEST(BoardTickets, TheChallengeScreenAsksForTheChallengeChosen) {
    MenuGame game;
    game.start("roomDesafio");
    game.pastWipe();
    EXPECT_EQ(ticketsAskedFor(game.services), std::vector<std::string>{"Desafio1"});
    menus::Q_selectDesafio& chosen = *game.rt->all<menus::Q_selectDesafio>().at(4);
    game.tapOn(chosen);
    const std::string board = menus::challengeSceneName(static_cast<int>(chosen.nivel));
    EXPECT_EQ(ticketsAskedFor(game.services), (std::vector<std::string>{"Desafio1", board}));
}

// Only the keys a board reads from PARTIDA are written; the rest of the section stays.
TEST(BoardTickets, ATicketsHandoffIsWrittenWhereTheBoardReadsIt) {
    MenuGame game;
    game.save(Partida::kSection, Partida::kCantMision2, 9);
    menus::writeTicketHandoff(game.saves, {{"objetivoPuntos", 4500}, {"numTipo", 30}, {"puntos", 7}});
    EXPECT_EQ(game.saved(Partida::kSection, Partida::kObjetivoPuntos), 4500);
    EXPECT_EQ(game.saved(Partida::kSection, Partida::kNumTipo), 30);
    EXPECT_EQ(game.saved(Partida::kSection, Partida::kCantMision2), 9);
    EXPECT_EQ(game.saved(Partida::kSection, "puntos"), -1);
}

// The score server hands over what the board's own hand-off writes.
TEST(BoardTickets, TheServersHandoffOfABoardIsTheOneItsPopupWrites) {
    for (const char* board : {"Nivel2", "Nivel20", "Nivel53", "Competicion1", "Competicion5", "Desafio3"}) {
        SCOPED_TRACE(board);
        MenuGame game;
        game.save(progress::Puntos::kSection, board, 777);
        game.save(progress::Desafio::kSection, progress::Desafio::kPuntos, 777);
        game.start("Inicio");
        std::string error;
        ASSERT_TRUE(menus::handOverBoard(*game.rt, board, error)) << error;
        std::map<std::string, double> values;
        ASSERT_TRUE(menus::handoffValues(board, 777, values));
        for (const auto& [key, value] : values) EXPECT_EQ(game.saved(Partida::kSection, key), value) << key;
    }
    std::map<std::string, double> none;
    EXPECT_FALSE(menus::handoffValues("Inicio", 0, none));
    EXPECT_FALSE(menus::handoffValues("Nivel90", 0, none));
    EXPECT_FALSE(menus::handoffValues("Desafio9", 0, none));
}

// A board started without its ticket says so under the end screen's picture, once, in the
// game's language; a board with its ticket, or without a server, says nothing.
TEST(BoardTickets, AnEndScreenOfAMatchThatDoesNotCountSaysSoOnce) {
    struct Case {
        const char* board;
        core::EndScreenKind kind;
    };
    const Case cases[] = {{"Nivel12", core::EndScreenKind::Campaign},
                          {"Competicion3", core::EndScreenKind::Competition},
                          {"Desafio2", core::EndScreenKind::Challenge}};
    for (const Case& c : cases)
        for (const char* language : {"es", "en"})
            for (const bool offline : {true, false}) {
                SCOPED_TRACE(std::string(c.board) + " " + language + (offline ? " offline" : ""));
                MenuGame game;
                game.language.setOverride(language);
                game.services.offline = offline;
                platform::Runtime& rt = game.start(c.board);
                match::requestEndScreen(rt, c.kind);
                const std::string line = std::string(language) == "es"
                                             ? "sin conexión: esta partida no cuenta"
                                             : "offline: this match does not count";
                for (int stage = 0; stage < 7; ++stage) {
                    RecordingCanvas canvas;
                    rt.draw(canvas);
                    const auto shown = std::count_if(
                        canvas.entries.begin(), canvas.entries.end(), [&](const RecordingCanvas::Entry& e) {
                            return e.kind == RecordingCanvas::Entry::OutlinedText && e.text == line;
                        });
                    EXPECT_EQ(shown, offline ? 1 : 0) << "stage " << stage;
                    game.frames(21);
                }
            }
}

}  // namespace
}  // namespace vorlen::testing
