#pragma once
// The content of the game as data: the 89 campaign boards of the level catalogue, the five
// competitions and the eight challenge boards. This is the one place these values live; the
// settings applier, the board loader, the world map nodes, the pop-ups and the selection
// screens all read them from here.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlen::content {

// Mission kinds, the slot each fills in the hand-off (`mision<k>`, `cantMision<k>`).
inline constexpr int kMissionCollect = 1;    // remove `cantidad` gems of colour `valor`, or stones
inline constexpr int kMissionBigMoves = 2;   // make `cantidad` big moves
inline constexpr int kMissionRestraint = 3;  // lose the bonus at `cantidad` gems of colour `valor`
// The value of a collect mission that counts stones instead of a gem colour.
inline constexpr int kCollectStones = 10;
// The values of a big-moves mission.
inline constexpr int kMovesOf8Gems = 0;   // moves that remove 8 gems or more
inline constexpr int kMovesOf10Gems = 1;  // moves that remove 10 gems or more

struct Mision {
    int tipo;
    int valor;
    int cantidad;
};

// Counter-bombs placed in a board scene with a fixed timer, which replaces the random one.
struct PlacedCounterBombs {
    double turnos;
    int cantidad;
};

// The level record of one campaign board: what its world map node hands over (zone, target,
// mode, amount, missions), its settings row (colours, pause, obstacles, music) and the
// per-object settings of its scene (sentinel, tutorial image, counter-bomb timers).
struct Nivel {
    int numero;
    int zona;  // the frame of its node on the world map, 0 to 9
    double objetivoPuntos;
    int tipoJuego;
    int numTipo;
    std::vector<Mision> misiones;  // at most one per kind, each with a count above 0
    int maxColores;
    // Starts paused: its settings row leaves the pause the controller set, for a tutorial or
    // the first boards to hold.
    bool pausado;
    bool caenPiedras;
    int divisorPiedras = 2;
    int chancePiedra = 2;
    int musica = 7;  // 7, or 5 on some boards
    // Moves set by a placed object on boards whose mode does not count moves, so that the
    // move limit never ends them.
    std::optional<int> explosiones;
    std::string tutorialImagen;  // empty when the board gives its tutorial no image
    std::vector<PlacedCounterBombs> contadorTurnos;

    // The mission that fills slot `tipo` (1 to 3) of the hand-off, if the board has one.
    std::optional<Mision> mision(int tipo) const;
};

const std::vector<Nivel>& levels();  // all 89, in board order
const Nivel* nivel(int numero);       // nullptr outside 1 to 89

struct Competicion {
    int numero;
    std::string escena;
    // The campaign board whose unlock opens this competition (`DESBLOQUEOS` / "Nivel" + it).
    int nivelDesbloqueo;
    int tipoJuego;
    int numTipo;
    int maxColores;
    int musica;
    std::optional<int> explosiones;
    bool caenPiedras;
    int divisorPiedras;
    int chancePiedra;
    // The board also holds the rule object limiteSurvivorC5.
    bool limiteSurvivor;
};

const std::vector<Competicion>& competitions();  // the five, in order

// The nine selectors of the challenge selection screen.
struct ChallengeSelector {
    int frame;
    // The challenge board it stands for; the ninth has none of its own and draws one each
    // time the screen is set up (surpriseBoard).
    std::optional<int> nivel;
    bool seleccionadoAlInicio;  // the first: opacity 1 and numNivel = 1
};

const std::vector<ChallengeSelector>& challengeSelectors();

// The board of the surprise selector from `sorteo`, a uniform real drawn from
// [kSurpriseDrawFrom, kSurpriseDrawTo): rounded to the nearest whole number, so boards 1 and 8 come
// half as often as each of the others.
inline constexpr double kSurpriseDrawFrom = 1;
inline constexpr double kSurpriseDrawTo = 8;
int surpriseBoard(double sorteo);

// The challenge boards Desafio1 to Desafio8, all alike. They have no mode panel, mode amount
// or missions of their own; their moves sentinel keeps the move limit from ending them.
struct Desafio {
    int numero;
    std::string escena;
    int maxColores;
    int musica;
    int explosiones;
};

const std::vector<Desafio>& challenges();

// The settings row the settings applier looks up by the board scene's name.
struct SettingsRow {
    std::optional<int> numNivel;  // unset on challenge boards: they keep the chosen one
    int maxColores;
    bool quitarPausa;
    int musica;
    bool caenPiedras;
    int divisorPiedras;
    int chancePiedra;
};

// Exact, whole-name match against "Nivel1".."Nivel89", "Competicion1".."Competicion5" and
// "Desafio1".."Desafio8"; any other name has no row.
std::optional<SettingsRow> settingsRow(std::string_view escena);

// The moves sentinel a board scene's placed object sets, if it sets one.
std::optional<int> movesSentinel(std::string_view escena);

// The mode and amount of a campaign or competition board scene; nullopt for challenge boards
// (no mode panel of their own) and for names that are no board.
std::optional<int> tipoJuegoOfScene(std::string_view escena);
std::optional<int> numTipoOfScene(std::string_view escena);

// The missions of a campaign board scene by slot (index k - 1 holds kind k); nullopt for
// every other scene, since competitions and challenges are handed no missions.
std::optional<std::array<std::optional<Mision>, 3>> missionsOfScene(std::string_view escena);

}  // namespace vorlen::content
