// The tables themselves: the level catalogue, the competitions and the challenge boards.
// Each table is written one entry per line in the columns of the printed lists, so that a
// person can check it line by line.

#include <utility>

#include "content/catalogue.hpp"

namespace vorlen::content {

namespace {

// The obstacles column: a dash, or divisor/chance.
struct Obstacles {
    // False for a dash; the two numbers below are still copied into the level then, as 2 and 2.
    bool caenPiedras;
    int divisorPiedras;
    // Signed, because the tables hold -1 here as well as positive values: board 52 is obstacles(6,
    // -1).
    int chancePiedra;
};
// The 2 and 2 repeat the defaults of Nivel and the values settingsRow gives challenge boards, so
// boards without obstacles all carry the same numbers.
constexpr Obstacles kNoObstacles{false, 2, 2};
// Giving a pair is what switches obstacles on: obstacles(6, 11) on board 44 becomes true, 6, 11.
// The divisor comes first, and swapped arguments would compile unnoticed.
constexpr Obstacles obstacles(int divisor, int chance) {
    return {true, divisor, chance};
}

// The scene extras column.
struct Extras {
    std::string tutorialImagen;
    // Each pair is a timer, then a count. Board 41 places 1 + 8 + 7 = 16 counter-bombs in three
    // groups; the two groups with timer 10 stay separate entries.
    std::vector<PlacedCounterBombs> contadorTurnos;
};
// Leaves the timers empty, just as counterBombs leaves the image empty. A board that needs both
// has to spell out an Extras with its two fields.
Extras tutorial(std::string image) {
    return {std::move(image), {}};
}
Extras counterBombs(std::vector<PlacedCounterBombs> timers) {
    return {{}, std::move(timers)};
}

constexpr bool kYes = true;
constexpr bool kNo = false;
// A default-constructed optional is empty, so no initialiser is needed. In the sentinel column it
// means that no placed object sets the moves.
constexpr std::optional<int> kNone;
// The same empty value as kNone under another name, so that the ninth selector reads as having no
// board rather than no sentinel.
constexpr std::optional<int> kNoBoard;

// One line of the level catalogue, column by column.
struct CatalogueLine {
    // Must run 1, 2, 3 and so on without gaps or repeats: nivel() takes board n from position n -
    // 1 without looking at this number, while settingsRow hands this number out as `numNivel`.
    int board;
    // Cannot be computed from the board number, as zones differ in size: zone 0 holds eight boards
    // and zone 1 holds ten.
    int zone;
    double target;
    int mode;
    // Sizes compare only within one mode: the lines of mode 2 run from 100 to 350, those of mode 3
    // from 1 to 8.
    int amount;
    // A second entry of the same kind would never be seen, since Nivel::mision returns the first
    // match. On board 20, {1, 1, 40} asks for 40 gems of colour 1 and {2, 0, 6} for six moves of 8
    // gems or more. On board 44, {1, 10, 10} asks for ten stones.
    std::vector<Mision> missions;  // kind, value, count
    // Does not simply grow with the board number: board 25 has 4, and boards 26 to 40 go back to
    // 3.
    int colours;
    bool paused;
    Obstacles obstacles;
    // Set line by line, not derived from the mode: boards 53 and 61 both have mode 1, with music 5
    // and 7.
    int music;
    // Mode 0 counts moves, and each of its lines has kNone. The mode alone does not settle the
    // value, though: boards 31 and 32 both have mode 4, one with kNone and the other with 10000.
    std::optional<int> sentinel;
    Extras extras;
};

// Called from the static in levels(), so it runs once. The array keeps the columns as printed, and
// the loop after it spreads the two grouped columns, obstacles and extras, over the flat fields of
// Nivel.
std::vector<Nivel> buildLevels() {
    // clang-format off
    const CatalogueLine lines[] = {
        // {board, zone, target, mode, amount, {missions as {kind, value, count}}, colours,
        //  paused, obstacles, music, sentinel, scene extras}
        {1,  0, 500,   0, 10,  {},                           2, kYes, kNoObstacles,      7, kNone,   {}},
        {2,  0, 1000,  0, 10,  {},                           2, kNo,  kNoObstacles,      7, kNone,   {}},
        {3,  0, 2000,  1, 45,  {},                           2, kYes, kNoObstacles,      5, 10000,   {}},
        {4,  0, 2250,  1, 45,  {},                           2, kNo,  kNoObstacles,      5, 10000,   {}},
        {5,  0, 6500,  2, 100, {},                           2, kYes, kNoObstacles,      7, 10000,   tutorial("Qspr_Tutorial3")},
        {6,  0, 6500,  2, 100, {},                           2, kNo,  kNoObstacles,      7, 10000,   {}},
        {7,  0, 7000,  0, 15,  {{1, 0, 23}},                 2, kYes, kNoObstacles,      7, kNone,   tutorial("Qspr_Tutorial5")},
        {8,  0, 13000, 1, 60,  {{1, 1, 99}},                 2, kNo,  kNoObstacles,      5, 10000,   {}},
        {9,  1, 2000,  0, 20,  {},                           3, kNo,  kNoObstacles,      7, kNone,   {}},
        {10, 1, 9500,  2, 150, {},                           3, kNo,  kNoObstacles,      7, 10000,   {}},
        {11, 1, 12500, 2, 160, {{1, 0, 20}},                 3, kNo,  kNoObstacles,      7, 10000,   {}},
        {12, 1, 8500,  1, 90,  {},                           3, kNo,  kNoObstacles,      5, 10000,   {}},
        {13, 1, 14000, 1, 90,  {{2, 0, 8}},                  3, kNo,  kNoObstacles,      5, 10000,   {}},
        {14, 1, 8000,  0, 25,  {{2, 0, 8}},                  3, kNo,  kNoObstacles,      7, kNone,   {}},
        {15, 1, 2500,  3, 1,   {},                           3, kYes, kNoObstacles,      7, 10000,   tutorial("Qspr_Tutorial6")},
        {16, 1, 8000,  2, 200, {},                           3, kNo,  kNoObstacles,      7, 10000,   {}},
        {17, 1, 4000,  3, 2,   {},                           3, kNo,  kNoObstacles,      7, 10000,   {}},
        {18, 1, 10000, 1, 120, {},                           3, kNo,  kNoObstacles,      5, 10000,   {}},
        {19, 2, 2000,  0, 20,  {},                           4, kNo,  kNoObstacles,      7, kNone,   {}},
        {20, 2, 12000, 0, 30,  {{1, 1, 40}, {2, 0, 6}},      4, kNo,  kNoObstacles,      7, kNone,   {}},
        {21, 2, 9000,  2, 200, {{2, 0, 6}},                  4, kNo,  kNoObstacles,      7, 100000,  {}},
        {22, 2, 5000,  3, 3,   {},                           4, kNo,  kNoObstacles,      7, 100000,  {}},
        {23, 2, 12000, 2, 250, {{2, 1, 2}},                  4, kNo,  kNoObstacles,      7, 100000,  {}},
        {24, 2, 6000,  1, 130, {},                           4, kNo,  kNoObstacles,      5, 100000,  {}},
        {25, 2, 11000, 3, 4,   {{1, 1, 30}},                 4, kNo,  kNoObstacles,      7, 100000,  {}},
        {26, 3, 1500,  4, 5,   {},                           3, kYes, kNoObstacles,      7, kNone,   tutorial("Qspr_Tutorial7")},
        {27, 3, 5000,  4, 3,   {},                           3, kNo,  kNoObstacles,      7, kNone,   {}},
        {28, 3, 2500,  5, 6,   {},                           3, kYes, kNoObstacles,      5, 10000,   tutorial("Qspr_Tutorial8")},
        {29, 3, 5000,  5, 20,  {},                           3, kNo,  kNoObstacles,      5, 10000,   {}},
        {30, 3, 10000, 2, 250, {},                           3, kNo,  kNoObstacles,      7, 10000,   {}},
        {31, 3, 11000, 4, 3,   {{1, 1, 30}},                 3, kNo,  kNoObstacles,      7, kNone,   {}},
        {32, 3, 11000, 4, 10,  {{1, 0, 30}},                 3, kNo,  kNoObstacles,      7, 10000,   {}},
        {33, 4, 4000,  0, 30,  {},                           3, kYes, kNoObstacles,      7, kNone,   tutorial("Qspr_Tutorial9")},
        {34, 4, 7000,  3, 4,   {},                           3, kNo,  kNoObstacles,      7, 100000,  {}},
        {35, 4, 12500, 2, 350, {},                           3, kNo,  kNoObstacles,      7, 100000,  {}},
        {36, 4, 8250,  1, 120, {},                           3, kNo,  kNoObstacles,      5, 100000,  {}},
        {37, 4, 6000,  4, 1,   {},                           3, kNo,  kNoObstacles,      7, kNone,   {}},
        {38, 4, 9000,  5, 6,   {},                           3, kNo,  kNoObstacles,      5, 100000,  {}},
        {39, 4, 10000, 3, 6,   {},                           3, kNo,  kNoObstacles,      7, 100000,  {}},
        {40, 4, 8000,  2, 350, {},                           3, kNo,  kNoObstacles,      7, 100000,  {}},
        {41, 5, 3000,  0, 25,  {},                           4, kNo,  kNoObstacles,      7, kNone,   counterBombs({{10, 1}, {5, 8}, {10, 7}})},
        {42, 5, 2500,  0, 25,  {},                           4, kNo,  obstacles(2, 2),   7, kNone,   {}},
        {43, 5, 3000,  1, 90,  {},                           4, kNo,  obstacles(2, 2),   5, 100000,  {}},
        {44, 5, 17000, 2, 300, {{1, 10, 10}},                3, kNo,  obstacles(6, 11),  7, 100000,  {}},
        {45, 5, 12000, 3, 7,   {},                           4, kNo,  obstacles(3, 1),   7, 100000,  {}},
        {46, 5, 10500, 1, 90,  {{1, 10, 15}},                4, kNo,  obstacles(3, 8),   5, 100000,  {}},
        {47, 5, 3000,  4, 1,   {},                           4, kNo,  obstacles(4, 1),   7, kNone,   {}},
        {48, 5, 3500,  5, 6,   {},                           4, kNo,  obstacles(3, 4),   5, 100000,  {}},
        {49, 5, 8500,  4, 3,   {{1, 10, 5}},                 4, kNo,  obstacles(4, 11),  7, 100000,  {}},
        {50, 5, 13000, 2, 200, {{2, 0, 5}},                  4, kNo,  obstacles(6, 11),  7, 100000,  {}},
        {51, 6, 7000,  0, 25,  {{3, 0, 3}},                  4, kYes, kNoObstacles,      7, kNone,   tutorial("Qspr_Tutorial50")},
        {52, 6, 11500, 3, 5,   {{3, 2, 15}},                 4, kNo,  obstacles(6, -1),  7, 100000,  {}},
        {53, 6, 12500, 1, 90,  {{2, 0, 6}, {3, 3, 15}},      4, kNo,  kNoObstacles,      5, 100000,  {}},
        {54, 6, 7000,  0, 25,  {{3, 0, 6}},                  4, kNo,  obstacles(4, -1),  7, kNone,   {}},
        {55, 6, 14000, 2, 350, {{2, 1, 5}},                  4, kNo,  obstacles(4, -1),  7, 100000,  {}},
        {56, 6, 9500,  0, 40,  {},                           4, kNo,  kNoObstacles,      7, kNone,   {}},
        {57, 6, 16000, 2, 250, {},                           4, kNo,  kNoObstacles,      7, 100000,  {}},
        {58, 6, 16000, 3, 5,   {},                           4, kNo,  kNoObstacles,      7, 100000,  {}},
        {59, 6, 15000, 5, 10,  {},                           4, kNo,  kNoObstacles,      5, 100000,  {}},
        {60, 6, 11000, 0, 3,   {},                           4, kNo,  kNoObstacles,      7, kNone,   {}},
        {61, 7, 16000, 1, 90,  {},                           4, kNo,  kNoObstacles,      7, 100000,  {}},
        {62, 7, 13500, 0, 30,  {},                           4, kNo,  kNoObstacles,      7, kNone,   {}},
        {63, 7, 20000, 2, 300, {},                           4, kNo,  kNoObstacles,      7, 100000,  {}},
        {64, 7, 15000, 5, 6,   {},                           4, kNo,  kNoObstacles,      7, 100000,  {}},
        {65, 7, 20000, 3, 8,   {},                           4, kNo,  kNoObstacles,      7, 100000,  {}},
        {66, 7, 20000, 4, 3,   {},                           4, kNo,  kNoObstacles,      7, kNone,   {}},
        {67, 7, 20000, 3, 8,   {},                           4, kNo,  kNoObstacles,      7, 100000,  {}},
        {68, 7, 18000, 1, 180, {},                           4, kNo,  kNoObstacles,      7, 100000,  {}},
        {69, 7, 14000, 2, 300, {},                           4, kNo,  kNoObstacles,      7, 100000,  {}},
        {70, 7, 15000, 3, 8,   {},                           4, kNo,  kNoObstacles,      7, 100000,  {}},
        {71, 8, 15000, 0, 40,  {},                           5, kNo,  kNoObstacles,      7, kNone,   {}},
        {72, 8, 25000, 1, 240, {},                           5, kNo,  kNoObstacles,      7, 100000,  {}},
        {73, 8, 14000, 2, 300, {},                           5, kNo,  kNoObstacles,      7, 100000,  {}},
        {74, 8, 10000, 4, 10,  {},                           5, kNo,  kNoObstacles,      7, kNone,   {}},
        {75, 8, 4500,  5, 10,  {},                           5, kNo,  kNoObstacles,      7, 100000,  {}},
        {76, 8, 11000, 2, 300, {},                           5, kNo,  kNoObstacles,      7, 100000,  {}},
        {77, 8, 11000, 0, 50,  {},                           5, kNo,  obstacles(4, 11),  7, kNone,   {}},
        {78, 8, 10000, 3, 7,   {},                           5, kNo,  obstacles(4, 11),  7, 100000,  {}},
        {79, 8, 8000,  1, 240, {},                           5, kNo,  obstacles(4, 11),  7, 100000,  {}},
        {80, 8, 4000,  5, 12,  {},                           5, kNo,  obstacles(3, -1),  7, 100000,  {}},
        {81, 9, 14000, 1, 180, {},                           4, kNo,  obstacles(3, 1),   7, 100000,  {}},
        {82, 9, 8000,  0, 60,  {},                           4, kNo,  obstacles(3, 1),   7, kNone,   {}},
        {83, 9, 10000, 2, 250, {},                           4, kNo,  obstacles(3, 1),   7, 1000000, {}},
        {84, 9, 8000,  3, 5,   {},                           4, kNo,  obstacles(3, 1),   7, 1000000, {}},
        {85, 9, 12000, 0, 60,  {{2, 0, 10}},                 5, kNo,  kNoObstacles,      7, kNone,   {}},
        {86, 9, 9000,  5, 12,  {{1, 1, 99}},                 5, kNo,  kNoObstacles,      7, 1000000, {}},
        {87, 9, 9000,  4, 6,   {{1, 1, 30}},                 5, kNo,  kNoObstacles,      7, kNone,   {}},
        {88, 9, 20000, 2, 300, {{1, 0, 30}, {2, 1, 5}},      5, kNo,  kNoObstacles,      7, 100000,  {}},
        {89, 9, 20000, 3, 6,   {{1, 1, 99}, {2, 0, 10}},     5, kNo,  kNoObstacles,      7, 100000,  {}},
    };
    // clang-format on
    std::vector<Nivel> out;
    // Keeps the order of the array, which is what puts board n at position n - 1; sorting or
    // skipping lines here would break the lookup by number. The lines are const, so their strings
    // and vectors are copied and do not depend on the array once it is gone.
    for (const CatalogueLine& l : lines) {
        // The values meet the fields of Nivel by position alone. Many neighbours are plain ints,
        // so a field added or moved in Nivel can shift values into the wrong place without a
        // compile error. Every field is given here, so the defaults in Nivel do not come into
        // play.
        out.push_back(Nivel{l.board, l.zone, l.target, l.mode, l.amount, l.missions, l.colours,
                            l.paused, l.obstacles.caenPiedras, l.obstacles.divisorPiedras,
                            l.obstacles.chancePiedra, l.music, l.sentinel, l.extras.tutorialImagen,
                            l.extras.contadorTurnos});
    }
    return out;
}

}  // namespace

const std::vector<Nivel>& levels() {
    // Built on the first call, by one thread even if several arrive together, so it is also ready
    // for code that runs during static initialisation. It never changes afterwards, so pointers
    // from nivel() stay good until statics are destroyed. Its size is also the upper limit for
    // scene names: with a line for board 90 added, "Nivel90" would be accepted.
    static const std::vector<Nivel> table = buildLevels();
    return table;
}

// Entry n must stand at position n - 1, because the lookup by scene name parses the number and
// indexes the table without reading `escena`. "Competicion5" leads to position 4, and its settings
// row then has numNivel -5 and falling stones with 4 and -1.
const std::vector<Competicion>& competitions() {
    // The board of competition n unlocks with campaign board 10 n. Competicion2 and 3 count
    // moves, so their mode panels set the moves and the scene sets no sentinel.
    // clang-format off
    static const std::vector<Competicion> table = {
        // {numero, escena, nivelDesbloqueo, tipoJuego, numTipo, maxColores, musica,
        //  explosiones, caenPiedras, divisorPiedras, chancePiedra, limiteSurvivor}
        {1, "Competicion1", 10,  1,   60,    4,      5,    10000,    false, 2,  2,      false},
        {2, "Competicion2", 20,  0,   30,    4,      7,    kNone,    false, 2,  2,      false},
        {3, "Competicion3", 30,  4,   3,     4,      7,    kNone,    false, 2,  2,      false},
        {4, "Competicion4", 40,  3,   20,    4,      7,    100000,   false, 2,  2,      false},
        {5, "Competicion5", 50,  5,   3,     4,      7,    100000,   true,  4,  -1,     true},
    };
    // clang-format on
    return table;
}

// For the first eight, frame f stands for board f + 1, and only the first is marked as selected at
// the start. The ninth holds no board, so `nivel` has to be tested before it is read;
// surpriseBoard then supplies a number from 1 to 8, which matches the entries of challenges().
const std::vector<ChallengeSelector>& challengeSelectors() {
    // clang-format off
    static const std::vector<ChallengeSelector> table = {
        // {frame, nivel, seleccionadoAlInicio}
        {0,  1,        true},
        {1,  2,        false},
        {2,  3,        false},
        {3,  4,        false},
        {4,  5,        false},
        {5,  6,        false},
        {6,  7,        false},
        {7,  8,        false},
        {8,  kNoBoard, false},
    };
    // clang-format on
    return table;
}

// Number and position go together here too. The table's size limits the accepted scene names, but
// the selectors and the range of the surprise draw are set separately, so a ninth board would need
// changes in all three places.
const std::vector<Desafio>& challenges() {
    // All eight alike: the difficulty ramp, not the row, makes a challenge board harder.
    // clang-format off
    static const std::vector<Desafio> table = {
        // {numero, escena, maxColores, musica, explosiones}
        {1, "Desafio1", 2,     7,    10000},
        {2, "Desafio2", 2,     7,    10000},
        {3, "Desafio3", 2,     7,    10000},
        {4, "Desafio4", 2,     7,    10000},
        {5, "Desafio5", 2,     7,    10000},
        {6, "Desafio6", 2,     7,    10000},
        {7, "Desafio7", 2,     7,    10000},
        {8, "Desafio8", 2,     7,    10000},
    };
    // clang-format on
    return table;
}

}  // namespace vorlen::content
