#include "match/texto_flotante.hpp"

#include <string>

#include "core/present/text.hpp"
#include "platform/canvas.hpp"
#include "platform/numbers.hpp"

namespace vorlen::match {

void textoFlotante::onCreate() {
    yOrigen = y;
}

// Rises a pixel a frame, paused or not; goes on the update that takes it past 30 px.
void textoFlotante::onUpdate() {
    y -= 1;
    if (platform::approxLess(y, yOrigen - 30)) remove();
}

void textoFlotante::onDraw(platform::Canvas& canvas) {
    canvas.setHAlign(platform::HAlign::Left);
    core::textoColor(canvas, x + 5, y, 2, texto, color, platform::kBlack, 1);
}

void textoFlotante::describe(platform::FieldSink& sink) const {
    sink.field("texto", texto);
    sink.field("color", std::to_string(color.r) + "," + std::to_string(color.g) + "," +
                            std::to_string(color.b));
    sink.field("yOrigen", yOrigen);
}

}  // namespace vorlen::match
