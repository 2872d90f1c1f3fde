/*
 * Reads the device language on every call to pick one of two texts, or frame 0 or 1 of an object's
 * image.
 */
#include "core/present/language.hpp"

#include "platform/language.hpp"

namespace vorlen::core {

bool esEspanol(platform::Runtime& rt) { return rt.devices().language.spanish(); }

std::string_view textoIdioma(platform::Runtime& rt, std::string_view spanish,
                             std::string_view english) {
    return esEspanol(rt) ? spanish : english;
}

void gestionarImagenIdioma(platform::Object& object) {
    object.showFrame(esEspanol(object.rt()) ? 0 : 1);
}

}  // namespace vorlen::core
