#pragma once
// Rules keyed on the board scene's name: competition boards contain "Competicion", challenge
// boards "Desafio" (exact, case-sensitive, anywhere in the name).

#include <string_view>

#include "platform/runtime.hpp"

namespace vorlen::core {

inline bool nombreContiene(const platform::Runtime& rt, std::string_view text) {
    return rt.sceneName().find(text) != std::string::npos;
}
inline bool esCompeticion(const platform::Runtime& rt) { return nombreContiene(rt, "Competicion"); }
inline bool esDesafio(const platform::Runtime& rt) { return nombreContiene(rt, "Desafio"); }

}  // namespace vorlen::core
