// The content tables: the level catalogue checked against its own published figures and
// rules, rows checked column by column against the printed list, and the lookups the
// settings applier, the board loader and the selection screens make by scene name.

#include "content/catalogue.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using vorlen::content::Competicion;
using vorlen::content::competitions;
using vorlen::content::Desafio;
using vorlen::content::challenges;
using vorlen::content::SettingsRow;
using vorlen::content::Mision;
using vorlen::content::Nivel;
using vorlen::content::nivel;
using vorlen::content::levels;
using vorlen::content::challengeSelectors;

// The boards whose record satisfies `pred`, in board order.
std::vector<int> boardsWhere(const std::function<bool(const Nivel&)>& pred) {
    // Appending while walking levels() keeps table order, so the hand-written lists below must be
    // ascending. The vector comparison then fails on a missing, extra or misplaced board.
    std::vector<int> out;
    for (const Nivel& n : levels())
        if (pred(n)) out.push_back(n.numero);
    return out;
}

int countWhere(const std::function<bool(const Nivel&)>& pred) {
    return static_cast<int>(boardsWhere(pred).size());
}

// --- The catalogue's "In numbers" figures ---------------------------------------------------

TEST(CatalogueNumbers, EightyNineBoardsNumberedInOrder) {
    // Numbers start at 1 and indexes at 0, so board 89 sits at index 88. The fixed total matters
    // to the other figures, several of which are written as shares of 89.
    ASSERT_EQ(levels().size(), 89u);
    for (size_t i = 0; i < levels().size(); ++i) EXPECT_EQ(levels()[i].numero, int(i) + 1);
}

TEST(CatalogueNumbers, BoardsPerMode) {
    // The six counts add up to 89. Comparing whole maps also catches a mode outside 0 to 5, which
    // would add a key of its own.
    const std::map<int, int> expected = {{0, 19}, {1, 16}, {2, 20}, {3, 15}, {4, 10}, {5, 9}};
    std::map<int, int> found;
    for (const Nivel& n : levels()) ++found[n.tipoJuego];
    EXPECT_EQ(found, expected);
}

TEST(CatalogueNumbers, TwentyBoardsDropObstacles) {
    EXPECT_EQ(boardsWhere([](const Nivel& n) { return n.caenPiedras; }),
              (std::vector<int>{42, 43, 44, 45, 46, 47, 48, 49, 50, 52,
                                54, 55, 77, 78, 79, 80, 81, 82, 83, 84}));
}

TEST(CatalogueNumbers, NineBoardsStartPaused) {
    EXPECT_EQ(boardsWhere([](const Nivel& n) { return n.pausado; }),
              (std::vector<int>{1, 3, 5, 7, 15, 26, 28, 33, 51}));
}

TEST(CatalogueNumbers, SixteenBoardsUseMusicFiveAndTheRestSeven) {
    // The two counts together cover all 89 boards, 16 + 73, so a board with a third music value
    // would make one of them fall short.
    EXPECT_EQ(countWhere([](const Nivel& n) { return n.musica == 5; }), 16);
    EXPECT_EQ(countWhere([](const Nivel& n) { return n.musica == 7; }), 89 - 16);
}

TEST(CatalogueNumbers, SentinelsByValue) {
    // The outer lambda fixes the value and returns the predicate, which holds its own copy of v
    // because it outlives the call. The has-value test must come before the dereference, since
    // reading an empty optional is undefined.
    auto withSentinel = [](double v) {
        return [v](const Nivel& n) { return n.explosiones && *n.explosiones == v; };
    };
    EXPECT_EQ(countWhere(withSentinel(10000)), 17);
    EXPECT_EQ(countWhere(withSentinel(100000)), 42);
    EXPECT_EQ(boardsWhere(withSentinel(1000000)), (std::vector<int>{83, 84, 86}));
    // 17 + 42 + 3 = 62 boards carry a sentinel. If this total holds along with the three counts
    // above, no board has a fourth value, and 27 boards have none.
    EXPECT_EQ(countWhere([](const Nivel& n) { return n.explosiones.has_value(); }), 17 + 42 + 3);
}

TEST(CatalogueNumbers, BoardsWithoutPerObjectSettings) {
    // Board 1's scene carries none of the kinds of the table either.
    EXPECT_EQ(boardsWhere([](const Nivel& n) {
                  // All three settings must be absent. Of the 27 boards without a sentinel, 22 are
                  // listed; the other five drop out because they have a tutorial image or timed
                  // counter-bombs.
                  return !n.explosiones && n.tutorialImagen.empty() && n.contadorTurnos.empty();
              }),
              (std::vector<int>{1,  2,  9,  14, 19, 20, 27, 31, 37, 42, 47,
                                54, 56, 60, 62, 66, 71, 74, 77, 82, 85, 87}));
}

// --- The catalogue's own rules ---------------------------------------------------------------

TEST(CatalogueRules, SentinelFollowsTheMode) {
    for (const Nivel& n : levels()) {
        // The trace adds the board number to each failure raised until the end of this loop pass,
        // so the checks below need no message of their own.
        SCOPED_TRACE("board " + std::to_string(n.numero));
        // Mode 0 never has a sentinel, mode 4 has one on two boards only, and the other modes
        // always do. With the counts in BoardsPerMode that makes 0 + 2 + (16 + 20 + 15 + 9) = 62,
        // the same total as in SentinelsByValue. A change to one board's mode or sentinel usually
        // has to keep both tests in step.
        switch (n.tipoJuego) {
            case 0:
                EXPECT_FALSE(n.explosiones);
                break;
            case 4:
                EXPECT_EQ(n.explosiones.has_value(), n.numero == 32 || n.numero == 49);
                break;
            default:
                EXPECT_TRUE(n.explosiones);
                break;
        }
    }
    // An optional compared with a plain number is unequal when empty, so a lost sentinel fails the
    // check instead of being dereferenced.
    EXPECT_EQ(nivel(32)->explosiones, 10000);
    EXPECT_EQ(nivel(49)->explosiones, 100000);
}

TEST(CatalogueRules, ObstacleChancesThatFixTheKind) {
    // Boards without obstacles still carry a chance value, so the predicate asks for caenPiedras
    // first and counts only boards where the chance has a use.
    auto chance = [](double c) {
        return [c](const Nivel& n) { return n.caenPiedras && n.chancePiedra == c; };
    };
    // Only the two extreme values are listed. Other obstacle boards hold chances in between, such
    // as 8 on board 46, and belong to neither list.
    EXPECT_EQ(boardsWhere(chance(-1)), (std::vector<int>{52, 54, 55, 80}));  // counter-bombs
    EXPECT_EQ(boardsWhere(chance(11)), (std::vector<int>{44, 49, 50, 77, 78, 79}));  // stones
}

TEST(CatalogueRules, BoardsWithoutObstaclesKeepTheDefaults) {
    for (const Nivel& n : levels()) {
        if (n.caenPiedras) continue;
        SCOPED_TRACE("board " + std::to_string(n.numero));
        // Both fields stay at 2 when nothing drops. The reverse does not hold: board 42 drops
        // obstacles and also has 2 and 2, so caenPiedras is the only field that tells whether
        // obstacles are on.
        EXPECT_EQ(n.divisorPiedras, 2);
        EXPECT_EQ(n.chancePiedra, 2);
    }
}

TEST(CatalogueRules, StoneMissions) {
    EXPECT_EQ(boardsWhere([](const Nivel& n) {
                  // mision() looks a mission up by kind and may find none, so m is tested before
                  // its value is read. Board 46 is listed although its chance of 8 is not the one
                  // that fixes the kind to stones.
                  auto m = n.mision(vorlen::content::kMissionCollect);
                  return m && m->valor == vorlen::content::kCollectStones;
              }),
              (std::vector<int>{44, 46, 49}));
    // Stones come only from obstacles, so every stone mission sits on a board that drops them.
    for (int b : {44, 46, 49}) EXPECT_TRUE(nivel(b)->caenPiedras) << b;
}

TEST(CatalogueRules, OnlyBoardFortyOnePlacesTimedCounterBombs) {
    EXPECT_EQ(boardsWhere([](const Nivel& n) { return !n.contadorTurnos.empty(); }),
              std::vector<int>{41});
    // In placement order: one of 10 turns, eight of 5, seven of 10.
    std::vector<double> placed;
    // Each entry stands for cantidad pieces with the same turnos, so the entries are unrolled into
    // one value per piece: 1 + 8 + 7 = 16. The order of the entries is part of the data, because
    // the unrolled list is compared position by position.
    for (const auto& t : nivel(41)->contadorTurnos)
        for (int i = 0; i < t.cantidad; ++i) placed.push_back(t.turnos);
    EXPECT_EQ(placed, (std::vector<double>{10, 5, 5, 5, 5, 5, 5, 5, 5, 10, 10, 10, 10, 10, 10, 10}));
}

TEST(CatalogueRules, TutorialImages) {
    std::map<int, std::string> found;
    // Only boards with an image enter the map, so the comparison also fails when a board outside
    // the list gains one.
    for (const Nivel& n : levels())
        if (!n.tutorialImagen.empty()) found[n.numero] = n.tutorialImagen;
    EXPECT_EQ(found, (std::map<int, std::string>{{5, "Qspr_Tutorial3"},
                                                 {7, "Qspr_Tutorial5"},
                                                 {15, "Qspr_Tutorial6"},
                                                 {26, "Qspr_Tutorial7"},
                                                 {28, "Qspr_Tutorial8"},
                                                 {33, "Qspr_Tutorial9"},
                                                 {51, "Qspr_Tutorial50"}}));
    // A tutorial holds the pause until its last page, so its board must start paused.
    for (const auto& [board, image] : found) EXPECT_TRUE(nivel(board)->pausado) << board;
}

TEST(CatalogueRules, BoardOneShowsTheNodeDefaults) {
    // nivel() returns a pointer that is null for an unknown board. Dereferencing it here relies on
    // board 1 being in the table.
    const Nivel& n = *nivel(1);
    EXPECT_EQ(n.objetivoPuntos, 500);
    EXPECT_EQ(n.tipoJuego, 0);
    EXPECT_EQ(n.numTipo, 10);
    EXPECT_TRUE(n.misiones.empty());
    EXPECT_EQ(n.zona, 0);
}

TEST(CatalogueRules, ZonesRunInBoardOrder) {
    // {zone, first board, last board}
    const int zones[][3] = {{0, 1, 8},   {1, 9, 18},  {2, 19, 25}, {3, 26, 32}, {4, 33, 40},
                            {5, 41, 50}, {6, 51, 60}, {7, 61, 70}, {8, 71, 80}, {9, 81, 89}};
    // Both ends of a range are included, and each range starts right after the one before, so the
    // ten zones cover boards 1 to 89 once each. Moving a border means editing two rows: ending
    // zone 0 at board 9 would make zone 1 start at 10.
    for (const auto& z : zones)
        for (int b = z[1]; b <= z[2]; ++b) EXPECT_EQ(nivel(b)->zona, z[0]) << "board " << b;
}

TEST(CatalogueRules, EveryRecordIsPlayable) {
    for (const Nivel& n : levels()) {
        SCOPED_TRACE("board " + std::to_string(n.numero));
        EXPECT_GT(n.objetivoPuntos, 0);
        EXPECT_GE(n.tipoJuego, 0);
        EXPECT_LE(n.tipoJuego, 5);
        EXPECT_GT(n.numTipo, 0);
        // maxColores is the highest colour index, not a count, as the mission checks below show by
        // accepting it as a colour. The limits 2 and 5 therefore mean three to six colours.
        EXPECT_GE(n.maxColores, 2);
        EXPECT_LE(n.maxColores, 5);
        EXPECT_TRUE(n.musica == 5 || n.musica == 7);
        // The divisor is checked here only where obstacles drop. On the other boards
        // BoardsWithoutObstaclesKeepTheDefaults already holds it to exactly 2.
        if (n.caenPiedras) {
            EXPECT_GT(n.divisorPiedras, 0);
        }
        // A fresh set for each board: a kind may recur across boards but not within one.
        std::set<int> kinds;
        for (const Mision& m : n.misiones) {
            // insert() reports false in second when the kind is already in the set. Two missions
            // of one kind cannot both be handed out, because missions are delivered in one slot
            // per kind.
            EXPECT_TRUE(kinds.insert(m.tipo).second) << "two missions of kind " << m.tipo;
            EXPECT_GT(m.cantidad, 0);
            switch (m.tipo) {
                case 1:
                    // A colour the board can deal, or stones.
                    EXPECT_TRUE(m.valor == 10 || (m.valor >= 0 && m.valor <= n.maxColores));
                    break;
                case 2:
                    EXPECT_TRUE(m.valor == 0 || m.valor == 1);
                    break;
                case 3:
                    EXPECT_TRUE(m.valor >= 0 && m.valor <= n.maxColores);
                    break;
                default:
                    // A kind outside 1 to 3 has no slot to go to. ADD_FAILURE records it and lets
                    // the loop carry on with the remaining missions and boards.
                    ADD_FAILURE() << "mission kind " << m.tipo;
            }
        }
    }
}

// --- Rows against the printed list -----------------------------------------------------------

struct PrintedRow {
    // The rows are filled by position, so the members must stay in the order of the printed
    // columns. Board 20 reads as zone 2, target 12000, mode 0, amount 30, two missions, colours 4,
    // not paused, no obstacles, divisor 2, chance 2, music 7, no sentinel, no tutorial. Each
    // mission is kind, value, count: {1, 1, 40} is kind 1, value 1, 40 of them.
    int board, zone;
    double target;
    int mode;
    double amount;
    std::vector<Mision> missions;
    double colours;
    bool paused, obstacles;
    double divisor, chance;
    int music;
    std::optional<double> sentinel;
    std::string tutorial;
};

TEST(CatalogueRows, MatchThePrintedList) {
    const std::optional<double> none;
    const PrintedRow rows[] = {
        {3, 0, 2000, 1, 45, {}, 2, true, false, 2, 2, 5, 10000, ""},
        {7, 0, 7000, 0, 15, {{1, 0, 23}}, 2, true, false, 2, 2, 7, none, "Qspr_Tutorial5"},
        {15, 1, 2500, 3, 1, {}, 3, true, false, 2, 2, 7, 10000, "Qspr_Tutorial6"},
        {20, 2, 12000, 0, 30, {{1, 1, 40}, {2, 0, 6}}, 4, false, false, 2, 2, 7, none, ""},
        {23, 2, 12000, 2, 250, {{2, 1, 2}}, 4, false, false, 2, 2, 7, 100000, ""},
        {28, 3, 2500, 5, 6, {}, 3, true, false, 2, 2, 5, 10000, "Qspr_Tutorial8"},
        {36, 4, 8250, 1, 120, {}, 3, false, false, 2, 2, 5, 100000, ""},
        {44, 5, 17000, 2, 300, {{1, 10, 10}}, 3, false, true, 6, 11, 7, 100000, ""},
        {46, 5, 10500, 1, 90, {{1, 10, 15}}, 4, false, true, 3, 8, 5, 100000, ""},
        {52, 6, 11500, 3, 5, {{3, 2, 15}}, 4, false, true, 6, -1, 7, 100000, ""},
        {53, 6, 12500, 1, 90, {{2, 0, 6}, {3, 3, 15}}, 4, false, false, 2, 2, 5, 100000, ""},
        {60, 6, 11000, 0, 3, {}, 4, false, false, 2, 2, 7, none, ""},
        {64, 7, 15000, 5, 6, {}, 4, false, false, 2, 2, 7, 100000, ""},
        {75, 8, 4500, 5, 10, {}, 5, false, false, 2, 2, 7, 100000, ""},
        {80, 8, 4000, 5, 12, {}, 5, false, true, 3, -1, 7, 100000, ""},
        {84, 9, 8000, 3, 5, {}, 4, false, true, 3, 1, 7, 1000000, ""},
        {89, 9, 20000, 3, 6, {{1, 1, 99}, {2, 0, 10}}, 5, false, false, 2, 2, 7, 100000, ""},
    };
    for (const PrintedRow& r : rows) {
        SCOPED_TRACE("board " + std::to_string(r.board));
        const Nivel* n = nivel(r.board);
        // A null here would crash the checks below. ASSERT leaves the whole test, so the rows
        // after the failing one are not compared.
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->zona, r.zone);
        EXPECT_EQ(n->objetivoPuntos, r.target);
        EXPECT_EQ(n->tipoJuego, r.mode);
        EXPECT_EQ(n->numTipo, r.amount);
        // The sizes must match before the loop indexes both lists with the same i; a shorter
        // catalogue list would otherwise be read past its end.
        ASSERT_EQ(n->misiones.size(), r.missions.size());
        for (size_t i = 0; i < r.missions.size(); ++i) {
            EXPECT_EQ(n->misiones[i].tipo, r.missions[i].tipo);
            EXPECT_EQ(n->misiones[i].valor, r.missions[i].valor);
            EXPECT_EQ(n->misiones[i].cantidad, r.missions[i].cantidad);
        }
        EXPECT_EQ(n->maxColores, r.colours);
        EXPECT_EQ(n->pausado, r.paused);
        EXPECT_EQ(n->caenPiedras, r.obstacles);
        EXPECT_EQ(n->divisorPiedras, r.divisor);
        EXPECT_EQ(n->chancePiedra, r.chance);
        EXPECT_EQ(n->musica, r.music);
        // Two empty optionals compare equal, so a row marked none demands that the board has no
        // sentinel at all, not a sentinel of zero.
        EXPECT_EQ(n->explosiones, r.sentinel);
        EXPECT_EQ(n->tutorialImagen, r.tutorial);
    }
}

TEST(CatalogueRows, BoardLookupOutsideTheCampaign) {
    EXPECT_EQ(nivel(0), nullptr);
    EXPECT_EQ(nivel(90), nullptr);  // the rating of board 89 unlocks a board that is not there
    EXPECT_EQ(nivel(-1), nullptr);
    // The addresses are compared, not the contents: the lookup must hand out the record inside the
    // table rather than a copy of it.
    EXPECT_EQ(nivel(89), &levels().back());
}

// --- Missions by slot -----------------------------------------------------------------------

TEST(CatalogueMissions, EachMissionFillsTheSlotOfItsKind) {
    // {board, value and count in slot 1, 2, 3; -1 where the slot is empty}
    struct Slots {
        // Index 0, 1 and 2 stand for kinds 1, 2 and 3. A value of -1 can mark an empty slot
        // because real mission values start at 0, and 0 itself is a valid one.
        int board;
        double valor[3], cantidad[3];
    };
    const Slots cases[] = {
        {2, {-1, -1, -1}, {-1, -1, -1}}, {7, {0, -1, -1}, {23, -1, -1}},
        {13, {-1, 0, -1}, {-1, 8, -1}},  {20, {1, 0, -1}, {40, 6, -1}},
        {51, {-1, -1, 0}, {-1, -1, 3}},  // a lone kind-3 mission goes to slot 3, not 1
        {53, {-1, 0, 3}, {-1, 6, 15}},   // kinds 2 and 3 leave slot 1 empty
        {88, {0, 1, -1}, {30, 5, -1}},
    };
    for (const Slots& c : cases) {
        SCOPED_TRACE("board " + std::to_string(c.board));
        // The same missions are reached by two routes, by scene name here and by board number
        // through mision() below, and both must agree on which slots are filled.
        const auto slots = vorlen::content::missionsOfScene("Nivel" + std::to_string(c.board));
        ASSERT_TRUE(slots);
        for (int k = 1; k <= 3; ++k) {
            const auto m = nivel(c.board)->mision(k);
            // For board 53 slot 1 holds -1, so no mission may be found. Slot 2 holds 0, which
            // counts as filled, and must give a count of 6; slot 3 must give value 3 and count 15.
            ASSERT_EQ(m.has_value(), c.valor[k - 1] >= 0) << "slot " << k;
            ASSERT_EQ((*slots)[k - 1].has_value(), m.has_value()) << "slot " << k;
            // An empty slot has nothing to compare, and reading through m would be undefined.
            if (!m) continue;
            EXPECT_EQ(m->tipo, k);
            EXPECT_EQ(m->valor, c.valor[k - 1]);
            EXPECT_EQ(m->cantidad, c.cantidad[k - 1]);
            EXPECT_EQ((*slots)[k - 1]->cantidad, m->cantidad);
        }
    }
    // Kinds are counted from 1, so 0 and 4 lie just outside the range and must find nothing, even
    // on a board that has missions.
    EXPECT_FALSE(nivel(20)->mision(0));
    EXPECT_FALSE(nivel(20)->mision(4));
}

TEST(CatalogueMissions, OnlyCampaignBoardsAreHandedMissions) {
    // These scenes get no answer at all, which differs from the three empty slots that board 2
    // gets in the test above.
    for (const char* name : {"Competicion1", "Competicion5", "Desafio1", "Inicio", "Nivel90"})
        EXPECT_FALSE(vorlen::content::missionsOfScene(name)) << name;
}

// --- Settings rows by scene name ------------------------------------------------------------

void expectRow(const std::optional<SettingsRow>& row, std::optional<double> numNivel,
               double maxColores, bool quitarPausa, int musica, bool caenPiedras,
               double divisorPiedras, double chancePiedra) {
    // ASSERT returns from this helper only, not from the test that called it. It keeps the lines
    // below from reading an empty row, while the caller goes on to its next scene.
    ASSERT_TRUE(row);
    EXPECT_EQ(row->numNivel, numNivel);
    EXPECT_EQ(row->maxColores, maxColores);
    EXPECT_EQ(row->quitarPausa, quitarPausa);
    EXPECT_EQ(row->musica, musica);
    EXPECT_EQ(row->caenPiedras, caenPiedras);
    EXPECT_EQ(row->divisorPiedras, divisorPiedras);
    EXPECT_EQ(row->chancePiedra, chancePiedra);
}

TEST(CatalogueSettingsRows, CampaignRowsComeFromTheCatalogue) {
    // quitarPausa is the opposite of the board's pausado: boards 1 and 3 start paused and expect
    // false, while board 42 does not and expects true. The loop below checks this for every board.
    expectRow(vorlen::content::settingsRow("Nivel1"), 1, 2, false, 7, false, 2, 2);
    expectRow(vorlen::content::settingsRow("Nivel3"), 3, 2, false, 5, false, 2, 2);
    expectRow(vorlen::content::settingsRow("Nivel42"), 42, 4, true, 7, true, 2, 2);
    expectRow(vorlen::content::settingsRow("Nivel55"), 55, 4, true, 7, true, 4, -1);
    expectRow(vorlen::content::settingsRow("Nivel89"), 89, 5, true, 7, false, 2, 2);
    for (const Nivel& n : levels()) {
        const auto row = vorlen::content::settingsRow("Nivel" + std::to_string(n.numero));
        ASSERT_TRUE(row) << n.numero;
        EXPECT_EQ(row->numNivel, n.numero);
        EXPECT_EQ(row->quitarPausa, !n.pausado) << n.numero;
    }
}

TEST(CatalogueSettingsRows, CompetitionRows) {
    using vorlen::content::settingsRow;
    // Competitions carry their number negated, so -1 to -5 cannot be mistaken for campaign boards
    // 1 to 89. Only the fifth drops obstacles, with divisor 4 and chance -1.
    expectRow(settingsRow("Competicion1"), -1, 4, true, 5, false, 2, 2);
    expectRow(settingsRow("Competicion2"), -2, 4, true, 7, false, 2, 2);
    expectRow(settingsRow("Competicion3"), -3, 4, true, 7, false, 2, 2);
    expectRow(settingsRow("Competicion4"), -4, 4, true, 7, false, 2, 2);
    expectRow(settingsRow("Competicion5"), -5, 4, true, 7, true, 4, -1);
}

TEST(CatalogueSettingsRows, ChallengeRowsLeaveTheChosenBoardNumber) {
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        // The empty number is a real part of the answer: the row exists, but it names no board,
        // unlike campaign and competition rows.
        expectRow(vorlen::content::settingsRow("Desafio" + std::to_string(n)), std::nullopt, 2,
                  true, 7, false, 2, 2);
    }
}

TEST(CatalogueSettingsRows, NamesWithoutARow) {
    for (const char* name : {"Nivel0",
                             "Nivel90",
                             "nivel1",
                             "Nivel",
                             "Nivel01",
                             "Nivel 1",
                             "Nivel1x",
                             "xNivel1",
                             "Nivel-1",
                             "Nivel999999999999",
                             "Competicion",
                             "Competicion0",
                             "Competicion6",
                             "competicion1",
                             "Desafio",
                             "Desafio0",
                             "Desafio9",
                             "Inicio",
                             "RoomCompeticion",
                             "roomDesafio",
                             ""}) {
        // A name must match in full and in case, with a number in range and no leading zero, sign
        // or space. The twelve-digit number does not fit a 32-bit int, so it must give no answer
        // rather than throw or wrap round to a real board. All four lookups have to refuse the
        // same names.
        EXPECT_FALSE(vorlen::content::settingsRow(name)) << '"' << name << '"';
        EXPECT_FALSE(vorlen::content::movesSentinel(name)) << '"' << name << '"';
        EXPECT_FALSE(vorlen::content::tipoJuegoOfScene(name)) << '"' << name << '"';
        EXPECT_FALSE(vorlen::content::numTipoOfScene(name)) << '"' << name << '"';
    }
}

// --- Competitions ---------------------------------------------------------------------------

TEST(CatalogueCompetitions, TheFiveEntries) {
    // Entries are mode, amount and sentinel, in competition order. The fourth, for example, is
    // mode 3 with amount 20 and sentinel 100000.
    struct Entry {
        int mode;
        double amount;
        std::optional<double> sentinel;
    };
    const Entry expected[] = {{1, 60, 10000},
                              {0, 30, std::nullopt},
                              {4, 3, std::nullopt},
                              {3, 20, 100000},
                              {5, 3, 100000}};
    ASSERT_EQ(competitions().size(), 5u);
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        const Competicion& c = competitions()[static_cast<size_t>(n - 1)];
        EXPECT_EQ(c.numero, n);
        EXPECT_EQ(c.escena, "Competicion" + std::to_string(n));
        EXPECT_EQ(c.nivelDesbloqueo, 10 * n);  // open once board 10 n is unlocked
        // The highest unlocking board is 50, well inside the campaign, so each competition can be
        // tied to a record that exists.
        EXPECT_NE(nivel(c.nivelDesbloqueo), nullptr);
        EXPECT_EQ(c.tipoJuego, expected[n - 1].mode);
        EXPECT_EQ(c.numTipo, expected[n - 1].amount);
        EXPECT_EQ(c.explosiones, expected[n - 1].sentinel);
        EXPECT_EQ(c.limiteSurvivor, n == 5);
        // The lookups by scene name must return what the table entry holds, so a screen reading
        // the entry and a board loaded by name see the same mode, amount and sentinel.
        EXPECT_EQ(vorlen::content::tipoJuegoOfScene(c.escena), c.tipoJuego);
        EXPECT_EQ(vorlen::content::numTipoOfScene(c.escena), c.numTipo);
        EXPECT_EQ(vorlen::content::movesSentinel(c.escena), c.explosiones);
    }
}

TEST(CatalogueCompetitions, OnlyModesThatCountMovesGoWithoutASentinel) {
    // This rule is stricter than the campaign's, where mode 4 boards 32 and 49 do have a sentinel.
    // Here modes 1, 3 and 5 have one, and modes 0 and 4 do not.
    for (const Competicion& c : competitions())
        EXPECT_EQ(c.explosiones.has_value(), c.tipoJuego != 0 && c.tipoJuego != 4) << c.numero;
}

// --- Challenges -----------------------------------------------------------------------------

TEST(CatalogueChallenges, NineSelectors) {
    const auto& s = challengeSelectors();
    ASSERT_EQ(s.size(), 9u);
    for (int i = 0; i < 8; ++i) {
        // Frames count from 0 and boards from 1, so frame 3 selects board 4. Only the first
        // selector starts out chosen.
        EXPECT_EQ(s[i].frame, i);
        EXPECT_EQ(s[i].nivel, i + 1);
        EXPECT_EQ(s[i].seleccionadoAlInicio, i == 0);
    }
    EXPECT_EQ(s[8].frame, 8);
    EXPECT_FALSE(s[8].nivel);  // the surprise draws its board at set-up
    EXPECT_FALSE(s[8].seleccionadoAlInicio);
}

TEST(CatalogueChallenges, SurpriseDrawRoundsToTheNearestBoard) {
    using vorlen::content::surpriseBoard;
    // The case 4.5 to 5 pins down that halves go up. Rounding halves to the even number would give
    // 4 there, yet would still pass 1.5 to 2 and 7.5 to 8.
    const std::pair<double, int> cases[] = {{1.0, 1},  {1.49, 1}, {1.5, 2}, {2.49, 2},  {4.5, 5},
                                            {6.51, 7}, {7.49, 7}, {7.5, 8}, {7.9999, 8}};
    for (const auto& [draw, board] : cases) EXPECT_EQ(surpriseBoard(draw), board) << draw;
}

TEST(CatalogueChallenges, SurpriseDrawHalvesTheOddsOfTheEndBoards) {
    // Sweep [1, 8) evenly: boards 1 and 8 each take 1/14 of it, 2 to 7 each 1/7.
    const int steps = 7000;
    std::map<int, int> hits;
    // The step is 7 / 7000 = 0.001. Multiplying by i before dividing keeps the half-way draws
    // exact: i = 500 gives 0.5 and a draw of 1.5, the first to reach board 2. Board 1 thus gets i
    // = 0 to 499, or 500 hits, and board 2 the next 1000. Since i stays below steps, the upper end
    // itself is never drawn.
    for (int i = 0; i < steps; ++i)
        ++hits[vorlen::content::surpriseBoard(
            vorlen::content::kSurpriseDrawFrom +
            (vorlen::content::kSurpriseDrawTo - vorlen::content::kSurpriseDrawFrom) * i / steps)];
    // Eight distinct results running from 1 to 8 leave no room for a gap or a stray board, so the
    // loop below can rely on each one being present.
    ASSERT_EQ(hits.size(), 8u);
    EXPECT_EQ(hits.begin()->first, 1);
    EXPECT_EQ(hits.rbegin()->first, 8);
    for (const auto& [board, n] : hits)
        EXPECT_EQ(n, board == 1 || board == 8 ? 500 : 1000) << board;
}

TEST(CatalogueChallenges, EightBoardsAllAlike) {
    ASSERT_EQ(challenges().size(), 8u);
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        const Desafio& d = challenges()[static_cast<size_t>(n - 1)];
        EXPECT_EQ(d.numero, n);
        EXPECT_EQ(d.escena, "Desafio" + std::to_string(n));
        EXPECT_EQ(d.maxColores, 2);
        EXPECT_EQ(d.musica, 7);
        EXPECT_EQ(d.explosiones, 10000);
        // Challenge scenes have a sentinel but no mode or amount. An empty answer from
        // tipoJuegoOfScene therefore does not mean that the scene is unknown.
        EXPECT_EQ(vorlen::content::movesSentinel(d.escena), 10000);
        // No mode panel of their own: nothing counts down on a challenge board.
        EXPECT_FALSE(vorlen::content::tipoJuegoOfScene(d.escena));
        EXPECT_FALSE(vorlen::content::numTipoOfScene(d.escena));
    }
}

// --- Scene lookups of campaign boards -------------------------------------------------------

TEST(CatalogueSceneLookups, CampaignScenesAnswerFromTheirRecord) {
    for (const Nivel& n : levels()) {
        const std::string scene = "Nivel" + std::to_string(n.numero);
        SCOPED_TRACE(scene);
        EXPECT_EQ(vorlen::content::tipoJuegoOfScene(scene), n.tipoJuego);
        EXPECT_EQ(vorlen::content::numTipoOfScene(scene), n.numTipo);
        // A board without a sentinel gives an empty answer, the same as a name that is not in the
        // tables, so this lookup alone cannot tell the two apart.
        EXPECT_EQ(vorlen::content::movesSentinel(scene), n.explosiones);
    }
}

}  // namespace
