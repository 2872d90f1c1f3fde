#pragma once
// MatchState: the one record of match-wide values. Fields keep their values across scenes
// until something sets them again; a board's set-up resets what it owns.

#include <string>
#include <vector>

#include "core/ports.hpp"
#include "platform/runtime.hpp"

namespace vorlen::core {

struct MatchState final : platform::GlobalState {
    // Score and target.
    double puntos = 0;
    double objetivoPuntos = 0;
    double extraPoints = 1;
    // Mode counters.
    double explosiones = 0;
    double globalTiempo = 0;
    double suministros = 0;
    double numPiezas = -1;
    double totalPiezas = -1;
    double porcentaje = 100;
    double cobrarPorcentaje = 0;
    // Move and match counters.
    double numDestruidas = 0;
    double turno = 0;
    double comprobacion = 0;
    double sinCombinaciones = 0;
    double totalDestruidas = 0;
    double totalCombos4 = 0, totalCombos6 = 0, totalCombos8 = 0;
    double seleccionadas = 0;
    // Board settings.
    double numNivel = 0;
    double maxColores = 5;
    double caenPiedras = 0;
    double divisorPiedras = 2;
    double chancePiedra = 2;
    // Tools, boosters, missions, control.
    double cantScimitar = 0;
    double BoosterActivo = 0;
    double quitarMenu = 0;
    double mision1 = 0, mision2 = 0, mision3 = 0;
    double cantMision1 = 0, cantMision2 = 0, cantMision3 = 0;
    double pausa = 0;
    // Sound effects on; switched on as the title, a menu with music or a board starts.
    double sonidoFX = 0;
    // Values handed between scenes.
    std::string destino;
    double tipoJuego = 0;
    double numTipo = 0;
    double estrellasConseguidas = 0;
    // The last challenge leaderboard load (the ranking screen's loader), kept for the run.
    double conexion = -1;
    double numentries = 0;
    std::vector<std::string> playername{""};
    std::vector<double> playerid{-1}, playerscore{-1};

    void describe(platform::FieldSink& sink) const override;

    // ---- Not a match value: the layers above the core, plugged in as the game composes
    // itself (core/ports.hpp). Never dumped, never reset.
    Ports ports;
};

inline MatchState& matchState(platform::Runtime& rt) { return static_cast<MatchState&>(rt.state()); }

}  // namespace vorlen::core
