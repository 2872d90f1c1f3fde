#pragma once
// The match's side of the core's match port (core/ports.hpp).

#include "core/ports.hpp"

namespace vorlen::match {

core::MatchPort corePort();

}  // namespace vorlen::match
