#include "match/dificultad_desafio.hpp"

#include "core/board_kind.hpp"

namespace vorlen::match {

void dificultadDesafio(platform::Runtime& rt) {
    if (!core::esDesafio(rt)) return;
    // The bands of the ramp arrive with the challenge boards' own work; until then a challenge
    // board keeps the settings it started with.
}

}  // namespace vorlen::match
