/*
 * Adds the panel, bar, floating text and particle types to the caller's registry, then hands that
 * registry to the end screen, tutorial and booster functions so they can add theirs. The plain and
 * survivor mode panels are added separately because each is its own type.
 */
#include "match/match_types.hpp"

#include "match/barra_puntos.hpp"
#include "match/boosters.hpp"
#include "match/felicitacion_jugada.hpp"
#include "match/end_screens.hpp"
#include "match/mode_panels.hpp"
#include "match/panel_puntos.hpp"
#include "match/particulas.hpp"
#include "match/texto_flotante.hpp"
#include "match/tutorial.hpp"

namespace vorlen::match {

void registerTypes(platform::TypeRegistry& types) {
    types.add<QpanelPuntos>();
    types.add<QbarraPuntos>();
    types.add<textoFlotante>();
    types.add<Qparticulas>();
    types.add<QfelicitacionJugada>();
    types.add<QpanelExplosiones>();
    types.add<QexplosionesSurvivor>();
    types.add<Qtiempo>();
    types.add<QtiempoSurvivor>();
    types.add<QpanelPorcentaje>();
    types.add<QpanelSuministros>();
    registerEndScreenTypes(types);
    registerTutorialTypes(types);
    registerBoosterTypes(types);
}

}  // namespace vorlen::match
