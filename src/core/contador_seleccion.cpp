#include "core/contador_seleccion.hpp"

#include "core/match_state.hpp"
#include "core/present/text.hpp"
#include "platform/canvas.hpp"

namespace vorlen::core {

void QcontadorSeleccion::onCreate() { matchState(rt()).seleccionadas = 0; }

void QcontadorSeleccion::onDraw(platform::Canvas& canvas) {
    const int n = matchState(rt()).seleccionadas;
    if (n <= 0) return;
    canvas.setHAlign(platform::HAlign::Centre);
    textoColor(canvas, x + 32, y + 10, 2, n, {255, 255, 0}, {0, 0, 0}, 1);
    canvas.setHAlign(platform::HAlign::Left);
}

}  // namespace vorlen::core
