/*
 * Turns the device's current language into a choice of text or image frame.
 */
#include "core/present/language_rule.hpp"

#include "platform/language.hpp"

namespace vorlen::core {

bool isSpanish(platform::Runtime& rt) { return rt.devices().language.spanish(); }

// Returns one of the views passed in, so its characters must outlive the result.
std::string_view byLanguage(platform::Runtime& rt, std::string_view spanish,
                             std::string_view english) {
    return isSpanish(rt) ? spanish : english;
}

void gestionarImagenIdioma(platform::Object& object) {
    object.showFrame(isSpanish(object.rt()) ? 0 : 1);
}

}  // namespace vorlen::core
