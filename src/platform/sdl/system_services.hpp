#pragma once
// Inside the SDL side: the parts of the device services that are plain text handling.

#include <string>

namespace vorlen::platform {

// "es_ES.UTF-8" -> "es", "EN" -> "en"; "" for "C", "POSIX" and anything not starting with a
// two-letter language.
std::string languageFromLocaleName(const std::string& name);

}  // namespace vorlen::platform
