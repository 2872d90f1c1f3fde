#pragma once
// The challenge ramp, run at the close of every move: on challenge boards the difficulty rises
// with the score.

#include "platform/runtime.hpp"

namespace vorlen::match {

void dificultadDesafio(platform::Runtime& rt);

}  // namespace vorlen::match
