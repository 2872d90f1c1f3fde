#pragma once

#include <string>
#include <variant>

namespace vorlen::platform {

// A game value: every number is a real; texts are the only other kind.
using Value = std::variant<double, std::string>;

}  // namespace vorlen::platform
