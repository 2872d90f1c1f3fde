#include "match/fin_partida.hpp"

#include <algorithm>

#include "core/board_kind.hpp"
#include "core/match_state.hpp"
#include "core/present/language.hpp"
#include "core/present/text.hpp"
#include "match/hud_layout.hpp"
#include "platform/canvas.hpp"
#include "platform/numbers.hpp"

namespace vorlen::match {

FinPartida finDeEscena(const platform::Runtime& rt) {
    if (core::esCompeticion(rt)) return FinPartida::Competicion;
    if (core::esDesafio(rt)) return FinPartida::Desafio;
    return FinPartida::Campana;
}

void abrirFinPartida(platform::Runtime& rt, FinPartida kind) {
    if (existeFinPartida(rt)) return;
    switch (kind) {
        case FinPartida::Campana:
            rt.create<QfinPartida1>(kFinPartida.x, kFinPartida.y);
            break;
        case FinPartida::Competicion:
            rt.create<QfinPartida2>(kFinPartida.x, kFinPartida.y);
            break;
        case FinPartida::Desafio:
            rt.create<QfinPartida3>(kFinPartida.x, kFinPartida.y);
            break;
    }
}

bool existeFinPartida(const platform::Runtime& rt) {
    return rt.exists<QfinPartida>();
}

// The end screen stands over the board for the rest of the scene and keeps the match paused:
// the timers stop and taps on pieces are ignored.
void QfinPartida::onCreate() {
    core::matchState(rt()).pausa = 1;
    contador = 0;
}

void QfinPartida::onUpdate() {
    core::matchState(rt()).pausa = 1;
    if (contador < kAparicion) contador += 1;
}

namespace {

constexpr platform::Colour kFondo{26, 18, 52};
constexpr platform::Colour kBorde{246, 196, 84};
constexpr platform::Colour kTinta{255, 236, 170};
constexpr platform::Colour kSombra{40, 16, 64};

// A rectangle with its corners cut in steps, so it reads as rounded: (inset, from, to) for
// each band of the top edge, mirrored at the bottom.
struct Banda {
    double inset, from, to;
};
constexpr Banda kEsquina[3] = {{12, 0, 2}, {5, 2, 5}, {2, 5, 12}};

// The bands do not overlap, so a translucent fill stays even.
void panelRedondeado(platform::Canvas& canvas, double l, double t, double r, double b) {
    for (const Banda& e : kEsquina) {
        canvas.fillRect(l + e.inset, t + e.from, r - e.inset, t + e.to);
        canvas.fillRect(l + e.inset, b - e.to, r - e.inset, b - e.from);
    }
    canvas.fillRect(l, t + 12, r, b - 12);
}

// A 2-px line along the same outline: the four sides, and at each corner the steps of the
// bands (a short rise at each band's inset, a short run to the band above).
void bordeRedondeado(platform::Canvas& canvas, double l, double t, double r, double b) {
    canvas.fillRect(l + 12, t, r - 12, t + 2);
    canvas.fillRect(l + 12, b - 2, r - 12, b);
    canvas.fillRect(l, t + 12, l + 2, b - 12);
    canvas.fillRect(r - 2, t + 12, r, b - 12);
    double above = 12;  // the inset of the band above
    for (const Banda& e : kEsquina) {
        const double runTo = std::max(above, e.inset + 2);
        canvas.fillRect(l + e.inset, t + e.from, l + runTo, t + e.from + 2);
        canvas.fillRect(r - runTo, t + e.from, r - e.inset, t + e.from + 2);
        canvas.fillRect(l + e.inset, b - e.from - 2, l + runTo, b - e.from);
        canvas.fillRect(r - runTo, b - e.from - 2, r - e.inset, b - e.from);
        canvas.fillRect(l + e.inset, t + e.from, l + e.inset + 2, t + e.to);
        canvas.fillRect(r - e.inset - 2, t + e.from, r - e.inset, t + e.to);
        canvas.fillRect(l + e.inset, b - e.to, l + e.inset + 2, b - e.from);
        canvas.fillRect(r - e.inset - 2, b - e.to, r - e.inset, b - e.from);
        above = e.inset;
    }
}

}  // namespace

// A dark panel with a gold rim: the title, then the score against the target.
void QfinPartida::onDrawScreen(platform::Canvas& canvas) {
    const double aparicion = std::min(1.0, (contador + 1) / kAparicion);
    const double left = x + 64, right = x + 576, top = y, bottom = y + 300;
    const platform::Colour before = canvas.colour();
    const double opacityBefore = canvas.opacity();

    canvas.setOpacity(0.88 * aparicion);
    canvas.setColour(kFondo);
    panelRedondeado(canvas, left, top, right, bottom);
    canvas.setOpacity(aparicion);
    canvas.setColour(kBorde);
    bordeRedondeado(canvas, left, top, right, bottom);
    canvas.fillRect(left + 40, top + 96, right - 40, top + 98);

    const core::MatchState& m = core::matchState(rt());
    canvas.setHAlign(platform::HAlign::Centre);
    core::textoColor(canvas, x + 320, top + 26, 2,
                     core::textoIdioma(rt(), "Fin de la partida", "Match over"), kBorde, kSombra,
                     2);
    core::textoColor(canvas, x + 320, top + 124, 1, core::textoIdioma(rt(), "Puntos", "Score"),
                     kTinta, kSombra, 1);
    core::textoColor(canvas, x + 320, top + 156, 2, m.puntos, platform::kWhite, kSombra, 0);
    core::textoColor(canvas, x + 320, top + 222, 1,
                     std::string(core::textoIdioma(rt(), "Objetivo ", "Target ")) +
                         platform::formatNumber(m.objetivoPuntos),
                     kTinta, kSombra, 1);
    canvas.setHAlign(platform::HAlign::Left);
    canvas.setOpacity(opacityBefore);
    canvas.setColour(before);
}

void QfinPartida::describe(platform::FieldSink& sink) const {
    sink.field("contador", contador);
}

}  // namespace vorlen::match
