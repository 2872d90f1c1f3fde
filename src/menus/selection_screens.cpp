/*
 * Lays out the competition and challenge selection screens and answers the taps on them. The scene
 * definitions list the objects with their settings; each competition selector then reads its
 * record and its unlock flag from the save file at its first update. A tap on an unlocked
 * competition opens the pop-up, which takes over from there. On the challenge screen the choice
 * lives in the match state's `numNivel`: the selectors write it and the play button reads it to
 * name the scene to enter. Taps are ignored while a wipe runs.
 */
#include "menus/selection_screens.hpp"

#include "menus/popups.hpp"

#include "content/catalogue.hpp"
#include "core/match_state.hpp"
#include "core/present/language_rule.hpp"
#include "core/present/sound.hpp"
#include "core/present/text.hpp"
#include "menus/menu_scenes.hpp"
#include "menus/navigation.hpp"
#include "menus/scene_names.hpp"
#include "menus/title_screen.hpp"
#include "platform/canvas.hpp"
#include "platform/game_services.hpp"
#include "platform/ini_file.hpp"
#include "platform/numbers.hpp"
#include "platform/random.hpp"
#include "platform/type_registry.hpp"
#include "progress/save_file.hpp"

namespace vorlen::menus {

namespace {

// Accepts only a value that holds a double and leaves `out` untouched otherwise. A setting given
// as an int would be refused, which is why the competition settings below are cast to double.
bool numberFrom(const platform::Value& value, double& out) {
    if (!std::holds_alternative<double>(value)) return false;
    out = std::get<double>(value);
    return true;
}

constexpr platform::Colour kYellow{255, 255, 0};
constexpr platform::Colour kRed{255, 0, 0};

}  // namespace

// Competition selector -----------------------------------------------------------------------

void QselectCompeticion::onCreate() {
    setSprite("Qspr_selectCompeticion");
    // Frame 1 is the picture of an open competition; the first update changes it to frame 0 if the
    // save file says it is locked.
    showFrame(1);
    textoD = core::byLanguage(rt(), "Nivel ", "Level ");
}

void QselectCompeticion::onUpdate() {
    // `contador` goes from 0 to 1 at the first update, so the save file is read once per selector
    // and not every frame. A record or unlock saved later shows only on a newly created selector.
    if (!platform::approxEqual(contador, 0)) return;
    contador = 1;
    platform::IniStore& saves = rt().devices().saves;
    saves.open(progress::kSaveFile);
    puntos = saves.readReal(progress::Puntos::kSection, progress::Puntos::key(numNivel), 0);
    // A missing entry reads as 0, so a competition is locked until the save file holds a 1 for its
    // unlocking level.
    desbloqueado = saves.readReal(progress::Desbloqueos::kSection,
                                  progress::Desbloqueos::key(nivelDesbloqueo), 0);
    objetivoPuntos = puntos;
    saves.close();
    if (!platform::approxEqual(desbloqueado, 1)) {
        showFrame(0);
        // This has to come after the record was read, because that key is built from `numNivel`.
        // From here on a locked selector carries the unlocking level as its number; onTap turns
        // locked selectors away, so that number is not used to open a competition.
        numNivel = nivelDesbloqueo;
    }
}

// Before its first update the selector has not read the save file and would take any
// competition for open, so a tap then does nothing.
void QselectCompeticion::onTap() {
    if (wipeRunning(rt()) || competitionMenuOpen(rt()) || platform::approxEqual(contador, 0) ||
        !platform::approxEqual(desbloqueado, 1))
        return;
    // The record goes along as the target, so the board is played against the player's own best
    // score.
    openCompetition(rt(), numNivel, tipoJuego, numTipo, puntos);
}

void QselectCompeticion::onDraw(platform::Canvas& canvas) {
    drawSelf(canvas);
    canvas.setHAlign(platform::HAlign::Centre);
    // An open competition shows its record in yellow; a locked one shows in red the level that
    // unlocks it, with the word chosen in onCreate.
    if (platform::approxEqual(desbloqueado, 1))
        core::textoColor(canvas, x + 70, y + 85, 1, puntos, kYellow, platform::kBlack, 2);
    else
        core::textoColor(canvas, x + 70, y + 85, 1,
                         textoD + platform::formatNumber(nivelDesbloqueo), kRed, platform::kBlack,
                         2);
    canvas.setHAlign(platform::HAlign::Left);
}

// Returns false both for a name it does not know and for a known name whose value is not a double;
// the field then keeps its value.
bool QselectCompeticion::setField(std::string_view name, const platform::Value& value) {
    if (name == "numNivel") return numberFrom(value, numNivel);
    if (name == "nivelDesbloqueo") return numberFrom(value, nivelDesbloqueo);
    if (name == "tipoJuego") return numberFrom(value, tipoJuego);
    if (name == "numTipo") return numberFrom(value, numTipo);
    return false;
}

void QselectCompeticion::describe(platform::FieldSink& sink) const {
    sink.field("numNivel", numNivel);
    sink.field("nivelDesbloqueo", nivelDesbloqueo);
    sink.field("tipoJuego", tipoJuego);
    sink.field("numTipo", numTipo);
    sink.field("puntos", puntos);
    sink.field("objetivoPuntos", objetivoPuntos);
    sink.field("desbloqueado", desbloqueado);
    sink.field("contador", contador);
    sink.field("textoD", textoD);
}

// The pop-up is reached by its game name, so that this screen needs nothing of its code.
bool competitionMenuOpen(platform::Runtime& rt) {
    // An unregistered type gives nullptr and counts as no pop-up open. A pop-up that is sliding
    // out still exists, so selectors stay deaf until it has gone.
    const platform::TypeInfo* menu = rt.types().info("QmenuCompeticion");
    return menu != nullptr && rt.countOf(*menu) > 0;
}

void openCompetition(platform::Runtime& rt, double numero, double tipoJuego, double numTipo,
                      double puntos) {
    // The pop-up takes the competition's destination, mode, amount and target as it opens.
    openCompetitionPopup(rt, numero, tipoJuego, numTipo, puntos);
}

// Challenge selectors ------------------------------------------------------------------------

void Q_selectDesafio::onCreate() {
    setSprite("Qspr_selectDesafio");
    // Each selector gets its own tilt of up to 10 degrees either way, drawn anew whenever it is
    // created.
    rotation = rt().devices().random.uniform(-10, 10);
    // The frame tells which challenge the picture shows, so it must not advance as an animation.
    frameSpeed = 0;
    // Every selector starts dimmed. The init function in defineChallengeSelection has to run after
    // this, or the preselected one would be dimmed again.
    opacity = kUnselectedOpacity;
}

void Q_selectDesafio::onTap() {
    if (wipeRunning(rt())) return;
    core::sonido(rt(), core::kCueStart);
    // All selectors are dimmed first, this one included, and only then is this one lit; the other
    // way round none would stay lit.
    rt().forEach<Q_selectDesafio>([](Q_selectDesafio& s) { s.opacity = kUnselectedOpacity; });
    opacity = 1;
    // The play button reads the choice from here and not from the lit selector, so opacity and
    // `numNivel` must change together.
    core::matchState(rt()).numNivel = platform::nearestInt(nivel);
    rt().devices().services.askTicket(progress::composedKey("Desafio", core::matchState(rt()).numNivel));
}

bool Q_selectDesafio::setField(std::string_view name, const platform::Value& value) {
    return name == "nivel" && numberFrom(value, nivel);
}

void Q_selectDesafio::describe(platform::FieldSink& sink) const {
    sink.field("nivel", nivel);
}

// Play button --------------------------------------------------------------------------------

void QbotonJugar::onCreate() {
    setSprite("Qspr_botonJugar");
    core::gestionarImagenIdioma(*this);
    // This copy of the record is only for drawing; onTap reads the save file again for the value
    // it hands over.
    platform::IniStore& saves = rt().devices().saves;
    saves.open(progress::kSaveFile);
    record = saves.readReal(progress::Desafio::kSection, progress::Desafio::kPuntos, 0);
    saves.close();
    // The challenge chosen when the screen opens; a tap on another asks for that one's.
    if (const double n = core::matchState(rt()).numNivel; n >= 1 && n <= kChallengeBoards)
        rt().devices().services.askTicket(progress::composedKey("Desafio", n));
}

void QbotonJugar::onTap() {
    if (wipeRunning(rt())) return;
    core::sonido(rt(), core::kCueStart);
    platform::IniStore& saves = rt().devices().saves;
    saves.open(progress::kSaveFile);
    // The challenge record is copied into PARTIDA as the target to beat. It is written and the
    // file closed before the scene change, so the value is in place when the board scene starts.
    const double puntos =
        saves.readReal(progress::Desafio::kSection, progress::Desafio::kPuntos, 0);
    saves.writeReal(progress::Partida::kSection, progress::Partida::kObjetivoPuntos, puntos);
    saves.close();
    // Built from the current choice at the moment of the tap: with `numNivel` 3 the scene is
    // "Desafio3".
    destino = progress::composedKey("Desafio", core::matchState(rt()).numNivel);
    rt().gotoSceneNamed(destino, kLookupLimitChallenges);
}

// The play button answers the back key on behalf of its whole screen, leading to "Inicio"; other
// keys do nothing here.
void QbotonJugar::onKey(platform::Key key) {
    // Where the competitions button stands the back key ends the game instead.
    if (key == platform::Key::Back && !rt().exists<Qcompeticion>()) rt().gotoScene("Inicio");
}

void QbotonJugar::onDraw(platform::Canvas& canvas) {
    drawSelf(canvas);
    canvas.setHAlign(platform::HAlign::Centre);
    const std::string texto = std::string(core::byLanguage(rt(), "Récord: ", "Record: ")) +
                              platform::formatNumber(record);
    core::textoColor(canvas, x + 130, y - 40, 2, texto, {255, 236, 170}, {40, 18, 70}, 1);
    canvas.setHAlign(platform::HAlign::Left);
}

void QbotonJugar::describe(platform::FieldSink& sink) const {
    sink.field("destino", destino);
    sink.field("record", record);
}

// Scenes -------------------------------------------------------------------------------------

namespace {

using platform::PlacedObject;
using platform::SceneDefinition;

// The values are listed in the order of PlacedObject's own fields, with the scene name last,
// although it comes earlier among the parameters.
PlacedObject placeObject(const char* type, double x, double y, const char* escena,
                     std::vector<std::pair<std::string, platform::Value>> settings = {},
                     std::function<void(platform::Object&)> init = {}) {
    return {type, x, y, std::move(settings), std::move(init), escena};
}

// Titles are placed at x 320, the middle of the 640-pixel screen. Font and colour are taken as
// double, so whole numbers passed by callers are stored as doubles in the settings.
PlacedObject titulo(double y, const char* es, const char* en, double fuente, double color,
                    const char* escena) {
    return placeObject("textoMenu", 320, y, escena,
                   {{"es", es}, {"en", en}, {"fuente", fuente}, {"color", color}});
}

}  // namespace

// The five competitions stand in two rows of two and one below, each in its own frame of the
// background, which shows the competition's number, mode and amount beside it.
void defineCompetitionSelection(SceneDefinition& scene) {
    const char* const escena = "RoomCompeticion";
    scene.background = "Qspr_fondoCompeticion";
    scene.objects.push_back(titulo(34, "Competiciones", "Competitions", 2, 1, escena));
    scene.objects.push_back(
        titulo(98, "Bate tu mejor puntuación", "Beat your own best score", 1, 0, escena));
    // The top left corner of each competition's frame, in order of competition number. They match
    // the frames painted in the background, so the two have to change together.
    const double celdas[kCompetitions][2] = {
        {30, 160}, {330, 160}, {30, 380}, {330, 380}, {180, 600}};
    for (const content::Competicion& c : content::competitions()) {
        // Indexed by the competition's number and not by its place in the catalogue, so numbers
        // must run from 1 to kCompetitions. Competition 4 takes the cell (330, 380), and its
        // selector stands at (344, 424).
        const auto& celda = celdas[c.numero - 1];
        scene.objects.push_back(placeObject("QselectCompeticion", celda[0] + 14, celda[1] + 44, escena,
                                        {{"numNivel", double(c.numero)},
                                         {"nivelDesbloqueo", double(c.nivelDesbloqueo)},
                                         {"tipoJuego", double(c.tipoJuego)},
                                         {"numTipo", double(c.numTipo)}}));
    }
    scene.objects.push_back(placeObject("QvolverMenu", 210, 850, escena));
    scene.objects.push_back(placeObject("QtransicionIzquierda", 0, 0, escena));
    scene.onStart = menuMusic(core::kMusicaElegir);
}

// Nine selectors in a three by three grid, turned a little each; the ninth is the surprise,
// whose board is drawn once per visit.
void defineChallengeSelection(SceneDefinition& scene) {
    const char* const escena = "roomDesafio";
    scene.background = "Qspr_fondoDesafio";
    const auto& selectores = content::challengeSelectors();
    for (size_t i = 0; i < selectores.size(); ++i) {
        // Copied so that the init function can hold it by value: that function runs when the
        // object is created, long after this loop has ended.
        const content::ChallengeSelector sel = selectores[i];
        // The column is the remainder and the row the quotient of i by 3: i = 5 gives column 2 and
        // row 1, so x = 130 + 380 = 510 and y = 292 + 160 = 452.
        const double x = 130 + 190 * static_cast<double>(i % 3);
        const double y = 292 + 160 * static_cast<double>(i / 3);
        scene.objects.push_back(
            placeObject("Q_selectDesafio", x, y, escena, {}, [sel](platform::Object& o) {
                // The cast holds only because the type name given above is "Q_selectDesafio"; the
                // two must stay the same.
                auto& s = static_cast<Q_selectDesafio&>(o);
                s.frame = sel.frame;
                // A selector without a board of its own is the surprise. Its draw happens here, as
                // the object is created, and not while the scene is being defined, where it would
                // be fixed for every visit.
                s.nivel = sel.nivel ? *sel.nivel
                                    : content::surpriseBoard(o.rt().devices().random.uniform(
                                          content::kSurpriseDrawFrom, content::kSurpriseDrawTo));
                // The preselected selector sets both halves of the choice, as a tap would, so the
                // play button works before anything has been tapped.
                if (sel.seleccionadoAlInicio) {
                    s.opacity = 1;
                    core::matchState(o.rt()).numNivel = platform::nearestInt(s.nivel);
                }
            }));
    }
    // Listed after the selectors: the button's onCreate asks for the ticket of the challenge in
    // `numNivel`, which the preselected selector's init function has to have set by then.
    scene.objects.push_back(placeObject("QbotonJugar", 190, 770, escena));
    scene.objects.push_back(placeObject("QvolverMenu", 210, 874, escena));
    scene.objects.push_back(placeObject("QtransicionDerecha", 0, 0, escena));
    scene.onStart = menuStart(core::kMusicaElegir, "Qspr_fondoDesafioEn");
}

}  // namespace vorlen::menus
