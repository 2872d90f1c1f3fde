#pragma once
// The object types of the match interface, by their game names, for board files and scenes.

#include "platform/type_registry.hpp"

namespace vorlen::match {

void registerTypes(platform::TypeRegistry& types);

}  // namespace vorlen::match
