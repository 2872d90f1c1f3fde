#pragma once
// Rules keyed on the board scene's name: competition boards contain "Competicion", challenge
// boards "Desafio" (exact, case-sensitive, anywhere in the name); every other board is a
// campaign board.

#include <string_view>

#include "platform/runtime.hpp"

namespace vorlen::core {

inline bool nombreContiene(const platform::Runtime& rt, std::string_view text) {
    return rt.sceneName().find(text) != std::string::npos;
}
inline bool esCompeticion(const platform::Runtime& rt) { return nombreContiene(rt, "Competicion"); }
inline bool esDesafio(const platform::Runtime& rt) { return nombreContiene(rt, "Desafio"); }

// The kinds of board, each with its own end screen.
enum class FinPartida { Campana = 1, Competicion = 2, Desafio = 3 };

// The kind by the scene's name: competition, else challenge, else campaign.
inline FinPartida finDeEscena(const platform::Runtime& rt) {
    if (esCompeticion(rt)) return FinPartida::Competicion;
    if (esDesafio(rt)) return FinPartida::Desafio;
    return FinPartida::Campana;
}

}  // namespace vorlen::core
