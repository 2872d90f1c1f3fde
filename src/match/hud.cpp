/*
 * Creates or adjusts the display objects that answer scoring and removals, looking each one up in
 * the runtime by type and keeping no state of its own.
 */
#include "match/hud.hpp"

#include <cmath>

#include "core/match_state.hpp"
#include "match/barra_puntos.hpp"
#include "match/boosters.hpp"
#include "match/felicitacion_jugada.hpp"
#include "match/hud_layout.hpp"
#include "match/particulas.hpp"
#include "match/texto_flotante.hpp"
#include "platform/numbers.hpp"

namespace vorlen::match {

void targetBarRule(platform::Runtime& rt) {
    QbarraPuntos* barra = rt.first<QbarraPuntos>();
    if (barra == nullptr) return;
    const core::MatchState& m = core::matchState(rt);
    // A score of 300 against a target of 1200 gives 0.25. A target of 0 takes the 1.0 branch for
    // any score from 0 up, so it is never a divisor.
    barra->scaleX =
        platform::approxLess(m.puntos, m.objetivoPuntos) ? m.puntos / m.objetivoPuntos : 1.0;
}

void createFloatingText(platform::Runtime& rt, double x, double y, const std::string& texto,
                        platform::Colour color) {
    textoFlotante& t = rt.create<textoFlotante>(x, y);
    t.texto = texto;
    t.color = color;
}

void createParticle(platform::Runtime& rt, double x, double y, double color) {
    rt.create<Qparticulas>(x, y).color = color;
}

void createCongratulation(platform::Runtime& rt) {
    // A second big move while the banner is up neither restarts it nor stacks another.
    if (rt.exists<QfelicitacionJugada>()) return;
    rt.create<QfelicitacionJugada>(kFelicitacionJugada.x, kFelicitacionJugada.y);
}

bool boosterMenuExists(const platform::Runtime& rt) { return rt.exists<QBoosters>(); }

}  // namespace vorlen::match
