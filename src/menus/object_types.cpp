// Every object type of the game, by the name board files, scene definitions and dumps use.
// This is the one list: a type is known to the game only if it stands here. Each line names
// the type as the game names it, so renaming a class cannot change what a board file must
// say: the registry stops the game at start-up when a class's own name and its line here
// disagree, or when a name stands twice (TypeRegistry).

#include "core/contador_seleccion.hpp"
#include "core/gema.hpp"
#include "core/parametros.hpp"
#include "match/barra_puntos.hpp"
#include "match/boosters.hpp"
#include "match/end_screens.hpp"
#include "match/felicitacion_jugada.hpp"
#include "match/limite_survivor.hpp"
#include "match/missions.hpp"
#include "match/mode_panels.hpp"
#include "match/panel_puntos.hpp"
#include "match/particulas.hpp"
#include "match/rating.hpp"
#include "match/restart_exit.hpp"
#include "match/texto_flotante.hpp"
#include "match/tutorial.hpp"
#include "menus/game_setup.hpp"
#include "menus/information_screens.hpp"
#include "menus/navigation.hpp"
#include "menus/player_name.hpp"
#include "menus/popups.hpp"
#include "menus/ranking.hpp"
#include "menus/selection_screens.hpp"
#include "menus/sound_settings.hpp"
#include "menus/title_screen.hpp"
#include "menus/world_map.hpp"
#include "pieces/estrella_bloque.hpp"
#include "pieces/explota_contador.hpp"
#include "pieces/granada.hpp"
#include "pieces/piedra.hpp"
#include "pieces/suministro.hpp"
#include "pieces/tuberia_suministros.hpp"
#include "tools/ray_launchers.hpp"
#include "tools/scimitar.hpp"

namespace vorlen::menus {

void registerTypes(platform::TypeRegistry& types) {
    // The match core: the controller, the settings applier, the selection counter and the
    // piece family with its floor cells.
    types.add<core::QparametrosIniciales>("QparametrosIniciales");
    types.add<core::QparametrosComunes>("QparametrosComunes");
    types.add<core::QcontadorSeleccion>("QcontadorSeleccion");
    types.add<core::Qgema>("Qgema");
    types.add<core::Qsuelo>("Qsuelo");

    // Special pieces.
    types.add<pieces::Qgranada>("Qgranada");
    types.add<pieces::Qcoin>("Qcoin");
    types.add<pieces::Qpiedra>("Qpiedra");
    types.add<pieces::QexplotaContador>("QexplotaContador");
    types.add<pieces::QestrellaBloque>("QestrellaBloque");
    types.add<pieces::QestrellaBloque2>("QestrellaBloque2");
    types.add<pieces::Qsuministro>("Qsuministro");
    types.add<pieces::object76>("object76");
    types.add<pieces::QtuberiaSuministros>("QtuberiaSuministros");

    // Tools and hazards.
    types.add<tools::QScimitar>("QScimitar");
    types.add<tools::QfiloScimitar>("QfiloScimitar");
    types.add<tools::QlanzaRayos>("QlanzaRayos");
    types.add<tools::QlanzaRayosExplo>("QlanzaRayosExplo");
    types.add<tools::QrayoMuerte>("QrayoMuerte");

    // The HUD and its feedback.
    types.add<match::QpanelPuntos>("QpanelPuntos");
    types.add<match::QbarraPuntos>("QbarraPuntos");
    types.add<match::textoFlotante>("textoFlotante");
    types.add<match::Qparticulas>("Qparticulas");
    types.add<match::QfelicitacionJugada>("QfelicitacionJugada");
    // The game-mode panels.
    types.add<match::QpanelExplosiones>("QpanelExplosiones");
    types.add<match::QexplosionesSurvivor>("QexplosionesSurvivor");
    types.add<match::Qtiempo>("Qtiempo");
    types.add<match::QtiempoSurvivor>("QtiempoSurvivor");
    types.add<match::QpanelPorcentaje>("QpanelPorcentaje");
    types.add<match::QpanelSuministros>("QpanelSuministros");
    // Missions.
    types.add<match::QmisionColor>("QmisionColor");
    types.add<match::QmisionColor2>("QmisionColor2");
    types.add<match::QmisionColor3>("QmisionColor3");
    // The booster menu.
    types.add<match::QBoosters>("QBoosters");
    types.add<match::QbotonBoost0>("QbotonBoost0");
    types.add<match::QbotonBoost1>("QbotonBoost1");
    types.add<match::QbotonBoost2>("QbotonBoost2");
    types.add<match::QbotonBoost3>("QbotonBoost3");
    types.add<match::QbotonBoost4>("QbotonBoost4");
    types.add<match::QtextoBoost>("QtextoBoost");
    types.add<match::QboostPass>("QboostPass");
    types.add<match::QboostBuy>("QboostBuy");
    types.add<match::QcantidadCoins>("QcantidadCoins");
    // End screens, the rating, the restart and challenge exit buttons.
    types.add<match::QfinPartida1>("QfinPartida1");
    types.add<match::QfinPartida2>("QfinPartida2");
    types.add<match::QfinPartida3>("QfinPartida3");
    types.add<match::QvaloracionPartida>("QvaloracionPartida");
    types.add<match::Qrestart>("Qrestart");
    types.add<match::QexitDesafio>("QexitDesafio");
    // Tutorials and the rule object of the fifth competition.
    types.add<match::Qtutorial1>("Qtutorial1");
    types.add<match::Qtutorial2>("Qtutorial2");
    types.add<match::limiteSurvivorC5>("limiteSurvivorC5");

    // The title screen.
    types.add<Qcampa>("Qcampa");
    types.add<Qcompeticion>("Qcompeticion");
    types.add<QbotonDesafio>("QbotonDesafio");
    types.add<Qclasificacion>("Qclasificacion");
    types.add<QbotonAyuda>("QbotonAyuda");
    types.add<QcreditosBoton>("QcreditosBoton");
    types.add<Qvotanos>("Qvotanos");
    types.add<QbotonAjustes>("QbotonAjustes");
    types.add<QmenuAjustes>("QmenuAjustes");
    types.add<QgemaInicio>("QgemaInicio");
    types.add<Qpersonaje>("Qpersonaje");
    types.add<QgemaIntro>("QgemaIntro");
    // Information screens.
    types.add<textoMenu>("textoMenu");
    types.add<QbotonGranada>("QbotonGranada");
    types.add<QbotonScimitar>("QbotonScimitar");
    types.add<botonRoomPrueba>("botonRoomPrueba");
    types.add<galeriaPiezas>("galeriaPiezas");
    // The world map and the board pop-ups.
    types.add<QnivelBola>("QnivelBola");
    types.add<QnivelVista>("QnivelVista");
    types.add<QnivelVistaCopia>("QnivelVistaCopia");
    types.add<QestrellaMapaMundi>("QestrellaMapaMundi");
    types.add<Qdestino>("Qdestino");
    types.add<QcaminoPuente>("QcaminoPuente");
    types.add<QfondoMapa>("QfondoMapa");
    types.add<QmenuNivel>("QmenuNivel");
    types.add<QmenuCompeticion>("QmenuCompeticion");
    types.add<QmenuJugar>("QmenuJugar");
    types.add<QmenuJugar2>("QmenuJugar2");
    types.add<QmenuCerrar>("QmenuCerrar");
    types.add<QmenuCerrar2>("QmenuCerrar2");
    // Competition and challenge selection.
    types.add<QselectCompeticion>("QselectCompeticion");
    types.add<Q_selectDesafio>("Q_selectDesafio");
    types.add<QbotonJugar>("QbotonJugar");
    // The ranking screen and its leaderboard load.
    types.add<QtextoCampa>("QtextoCampa");
    types.add<QtextoCompeti>("QtextoCompeti");
    types.add<QtextoRango>("QtextoRango");
    types.add<Qrangos>("Qrangos");
    types.add<Qranking>("Qranking");
    types.add<comprobarLeaderBoards>("comprobarLeaderBoards");
    types.add<mostrarDatosLeaderboards>("mostrarDatosLeaderboards");
    // Wipes and the back-key objects shared by the menu scenes.
    types.add<QtransicionDerecha>("QtransicionDerecha");
    types.add<QtransicionIzquierda>("QtransicionIzquierda");
    types.add<QvolverMenu>("QvolverMenu");
    types.add<QplayServices>("QplayServices");
    types.add<QavisoNoDisponible>("QavisoNoDisponible");
    // The player's display name: its pop-up, the ranking screen's button and the slip.
    types.add<QmenuNombre>("QmenuNombre");
    types.add<QbotonNombre>("QbotonNombre");
    types.add<QavisoNombre>("QavisoNombre");
}

}  // namespace vorlen::menus
