#pragma once
// The language rule: "es" gives Spanish, any other code English. Two-language images hold the
// Spanish picture in frame 0 and the English one in frame 1.

#include <string_view>

#include "platform/runtime.hpp"

namespace vorlen::core {

// Asked at each choice, never stored.
bool isSpanish(platform::Runtime& rt);
// The text of the current language.
std::string_view byLanguage(platform::Runtime& rt, std::string_view spanish,
                             std::string_view english);
// Called by an object on its own creation: stops its animation and shows frame 0 in Spanish,
// frame 1 otherwise.
void gestionarImagenIdioma(platform::Object& object);

}  // namespace vorlen::core
