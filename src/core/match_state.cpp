/*
 * Writes the match values, one named field at a time, to whatever sink it is given, and changes
 * none of them. Values from the separately reset groups and from the match state itself go out
 * side by side under their member names. The missions and the leaderboard lists have several
 * entries, so their field names carry a number.
 */
#include "core/match_state.hpp"

namespace vorlen::core {

void MatchState::describe(platform::FieldSink& sink) const {
    sink.field("puntos", puntos);
    sink.field("objetivoPuntos", objetivoPuntos);
    sink.field("extraPoints", extraPoints);
    sink.field("explosiones", explosiones);
    sink.field("globalTiempo", globalTiempo);
    sink.field("suministros", suministros);
    sink.field("numPiezas", numPiezas);
    sink.field("totalPiezas", totalPiezas);
    sink.field("porcentaje", porcentaje);
    sink.field("cobrarPorcentaje", cobrarPorcentaje);
    sink.field("numDestruidas", numDestruidas);
    sink.field("turno", turno);
    sink.field("comprobacion", comprobacion);
    sink.field("sinCombinaciones", sinCombinaciones);
    sink.field("totalDestruidas", totalDestruidas);
    sink.field("totalCombos4", totalCombos4);
    sink.field("totalCombos6", totalCombos6);
    sink.field("totalCombos8", totalCombos8);
    sink.field("seleccionadas", seleccionadas);
    sink.field("numNivel", numNivel);
    sink.field("maxColores", maxColores);
    sink.field("caenPiedras", caenPiedras);
    sink.field("divisorPiedras", divisorPiedras);
    sink.field("chancePiedra", chancePiedra);
    sink.field("cantScimitar", cantScimitar);
    sink.field("BoosterActivo", BoosterActivo);
    sink.field("quitarMenu", quitarMenu);
    // The values of the three missions, then their counts.
    for (int k = 1; k <= 3; ++k) sink.field("mision" + std::to_string(k), mission(k).mision);
    // Missions count from 1, as `mission(k)` takes 1 to 3 and subtracts one for the array; k = 0
    // would make `at` throw.
    for (int k = 1; k <= 3; ++k)
        sink.field("cantMision" + std::to_string(k), mission(k).cantMision);
    sink.field("pausa", pausa);
    sink.field("sonidoFX", sonidoFX);
    sink.field("destino", destino);
    sink.field("tipoJuego", tipoJuego);
    sink.field("numTipo", numTipo);
    sink.field("estrellasConseguidas", estrellasConseguidas);
    sink.field("conexion", conexion);
    sink.field("numentries", numentries);
    // The lists count from 0, and each goes by its own size, not by `numentries`, so their lengths
    // may differ. With the defaults each holds one entry, giving `playername0` as empty text and
    // `playerid0` and `playerscore0` as -1; an empty list writes no field.
    for (size_t i = 0; i < playername.size(); ++i)
        sink.field("playername" + std::to_string(i), playername[i]);
    for (size_t i = 0; i < playerid.size(); ++i)
        sink.field("playerid" + std::to_string(i), playerid[i]);
    for (size_t i = 0; i < playerscore.size(); ++i)
        sink.field("playerscore" + std::to_string(i), playerscore[i]);
}

}  // namespace vorlen::core
