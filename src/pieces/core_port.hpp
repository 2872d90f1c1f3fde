#pragma once
// The special pieces' side of the core's piece port (core/ports.hpp).

#include "core/ports.hpp"

namespace vorlen::pieces {

core::PiecePort corePort();

}  // namespace vorlen::pieces
