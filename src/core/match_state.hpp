#pragma once
// MatchState: the one record of match-wide values. Fields keep their values across scenes
// until something sets them again; a board's set-up resets what it owns.
//
// Each group of values that one step of the set-up resets is a record of its own, and the
// record's member initializers are the only statement of their defaults: the step resets the
// group with reset<Group>(). The match state derives from the groups, so every value is still
// reached by its game name (`s.numDestruidas`).

#include <array>
#include <string>
#include <vector>

#include "core/ports.hpp"
#include "platform/runtime.hpp"

namespace vorlen::core {

class PointsListener;

// tipoJuego: the board's mode, each with its mode panel.
enum class GameMode : int {
    Moves = 0,          // QpanelExplosiones
    Timed = 1,          // Qtiempo
    Percentage = 2,     // QpanelPorcentaje
    Supplies = 3,       // QpanelSuministros
    MovesSurvivor = 4,  // QexplosionesSurvivor
    TimeSurvivor = 5,   // QtiempoSurvivor
};

// porcentaje of a full stock.
inline constexpr int kFullStock = 100;
// conexion before any leaderboard answer.
inline constexpr int kNoConnection = -1;

// The score, reset by the points panel as the board is built.
struct ScoreGroup {
    // Whole: every addition is a whole number, a booster's factor included (it is rounded).
    int puntos = 0;
    double extraPoints = 1;
    // The booster bought this match (1 to 5, 0 none): the score server gives a replay its
    // price in coins.
    int boosterComprado = 0;
    bool operator==(const ScoreGroup&) const = default;
};

// The move counters, reset by the match controller at the board's start.
struct MoveGroup {
    int numDestruidas = 0;          // gems removed with reward in the current move
    int turno = 0;                  // moves closed
    bool comprobacion = false;      // the groups-left check waits for the board to settle
    bool sinCombinaciones = false;  // the match ended with no group left to play
    int totalDestruidas = 0;
    int totalCombos4 = 0, totalCombos6 = 0, totalCombos8 = 0;
    bool operator==(const MoveGroup&) const = default;
};

// The board settings, reset by the settings applier before it applies the board's own row.
struct SettingsGroup {
    int maxColores = 5;
    // The stock of a percentage board and its size; -1 on every other board.
    int numPiezas = -1;
    int porcentaje = kFullStock;
    int totalPiezas = -1;
    bool caenPiedras = false;
    int divisorPiedras = 2;
    int chancePiedra = 2;
    bool operator==(const SettingsGroup&) const = default;
};

// The last challenge leaderboard load (the ranking screen's loader), kept for the run.
struct LeaderboardGroup {
    int conexion = kNoConnection;
    int numentries = 0;
    std::vector<std::string> playername{""};
    // As the leaderboard service gives them.
    std::vector<double> playerid{-1}, playerscore{-1};
};

// One of the three missions a campaign board may carry; the slot is the mission's kind
// (1 collect, 2 big moves, 3 restraint). A board without the mission hands over 0 and 0.
struct Mission {
    // mision<k>: the gem colour to collect or hold back (10: stones), or for big moves 0 for
    // moves of 8 gems or more and 1 for 10 or more.
    int mision = 0;
    // cantMision<k>: how many are left.
    int cantMision = 0;
};

struct MatchState final : platform::GlobalState,
                          ScoreGroup,
                          MoveGroup,
                          SettingsGroup,
                          LeaderboardGroup {
    // The target. It comes through the save file as a real and is halved for the first star.
    double objetivoPuntos = 0;
    // Mode counters.
    int explosiones = 0;  // moves left; a mode that counts none sets 10000 or 100000
    int globalTiempo = 0;
    int suministros = 0;
    bool cobrarPorcentaje = false;
    // Gems lit by the current selection, for the selection counter.
    int seleccionadas = 0;
    // The board: campaign boards by number, competition n as -n, challenge boards 1 to 8.
    int numNivel = 0;
    // Tools, boosters, missions, control.
    int cantScimitar = 0;
    int BoosterActivo = 0;  // 1 to 5, the booster selected in the menu; 0 none
    bool quitarMenu = false;
    std::array<Mission, 3> missions;
    bool pausa = false;
    // Sound effects on; switched on as the title, a menu with music or a board starts.
    bool sonidoFX = false;
    // Values handed between scenes.
    std::string destino;
    GameMode tipoJuego = GameMode::Moves;
    int numTipo = 0;
    int estrellasConseguidas = 0;

    // Mission k, 1 to 3.
    Mission& mission(int k) { return missions.at(static_cast<size_t>(k - 1)); }
    const Mission& mission(int k) const { return missions.at(static_cast<size_t>(k - 1)); }

    // Gives a group its defaults.
    template <class Group>
    void reset() {
        static_cast<Group&>(*this) = Group{};
    }

    void describe(platform::FieldSink& sink) const override;

    // ---- Not a match value: the layers above the core, plugged in as the game composes
    // itself (core/ports.hpp). Never dumped, never reset.
    Ports ports;
    // Told of every addition to `puntos` and its cause (core/points_log.hpp); none in play.
    PointsListener* pointsListener = nullptr;
};

inline MatchState& matchState(platform::Runtime& rt) { return static_cast<MatchState&>(rt.state()); }

}  // namespace vorlen::core
