/*
 * Draws the menu text and the gallery of pieces, and lays out the credits, help and test scenes
 * from them. The define routines only record placed objects, with the fields that
 * textoMenu::setField later accepts by name; nothing is drawn or translated until onDraw, when the
 * runtime can tell the language. Scenes whose words are in their background instead swap the
 * picture as they start. Positions are fixed numbers, so a longer text means checking the objects
 * below it.
 */
#include "menus/information_screens.hpp"

#include <algorithm>
#include <sstream>

#include "core/present/language_rule.hpp"
#include "core/present/sound.hpp"
#include "core/present/text.hpp"
#include "menus/menu_scenes.hpp"
#include "platform/canvas.hpp"
#include "platform/numbers.hpp"
#include "platform/runtime.hpp"
#include "platform/sprites.hpp"
#include "platform/type_registry.hpp"

namespace vorlen::menus {

namespace {

using platform::Colour;

// Indexed by textoMenu's `color`; the size must stay in step with the count passed to indice.
constexpr Colour kColours[] = {{255, 244, 222}, {255, 214, 92}, {214, 196, 255}, {255, 255, 255}};
constexpr Colour kOutline{34, 16, 64};
// The height of a line in each font, from the font sizes of the font list.
constexpr double kLineHeights[] = {34, 32, 50, 25};

// Turns a field, which is a double and may hold anything a scene gives it, into a valid table
// index. With a count of 4, a 3 stays 3, while 4 and -1 both become 0, so a bad value shows the
// first entry instead of reading past the table.
int indice(double value, int count) {
    const int i = platform::wholeInt(value);
    return i < 0 || i >= count ? 0 : i;
}

}  // namespace

// Menu text ----------------------------------------------------------------------------------

void textoMenu::onDraw(platform::Canvas& canvas) {
    const int font = indice(fuente, 4);
    const int align = indice(alineacion, 3);
    canvas.setHAlign(align == 0   ? platform::HAlign::Left
                     : align == 1 ? platform::HAlign::Centre
                                  : platform::HAlign::Right);
    // Zero or less means the font's own height: `fuente` 3 without `interlinea` steps 25 pixels,
    // while the credits ask for 26.
    const double paso = interlinea > 0 ? interlinea : kLineHeights[font];
    const Colour main = kColours[indice(color, 4)];
    const int borde = font == 2 ? 3 : 2;
    // A copy, because the next loop changes it; `es` and `en` keep their '|' marks, and describe
    // reports them as they were set.
    std::string text(core::byLanguage(rt(), es, en));
    for (char& c : text)
        if (c == '|') c = '\n';
    // An empty line draws nothing but still moves lineY on, so "a||b" puts b two steps below a.
    std::istringstream lines(text);
    double lineY = y;
    for (std::string line; std::getline(lines, line); lineY += paso)
        if (!line.empty()) core::textoColor(canvas, x, lineY, borde, line, main, kOutline, font);
    // The alignment belongs to the canvas and would otherwise carry over to what is drawn next.
    canvas.setHAlign(platform::HAlign::Left);
}

// Text goes to `es` or `en` and numbers to the other four; a name that does not fit the kind of
// value gives false and changes nothing. Ranges are not checked here, since onDraw brings the
// indices into range.
bool textoMenu::setField(std::string_view name, const platform::Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        if (name == "es")
            es = *text;
        else if (name == "en")
            en = *text;
        else
            return false;
        return true;
    }
    const double n = std::get<double>(value);
    if (name == "fuente")
        fuente = n;
    else if (name == "alineacion")
        alineacion = n;
    else if (name == "interlinea")
        interlinea = n;
    else if (name == "color")
        color = n;
    else
        return false;
    return true;
}

// Reports the same six names that setField accepts; a new field belongs in both.
void textoMenu::describe(platform::FieldSink& sink) const {
    sink.field("es", es);
    sink.field("en", en);
    sink.field("fuente", fuente);
    sink.field("alineacion", alineacion);
    sink.field("interlinea", interlinea);
    sink.field("color", color);
}

// Buttons ------------------------------------------------------------------------------------

void QbotonGranada::onCreate() {
    // The base call sets the picture and its fixed frame, which this override would otherwise
    // lose. The sign-in offer acts only in RoomPuntos, so on the help screen the button stands
    // alone.
    MenuButton::onCreate();
    offerServicesOnRanking();
}

void QbotonScimitar::onCreate() {
    MenuButton::onCreate();
    offerServicesOnRanking();
}

void botonRoomPrueba::onCreate() {
    setSprite("Qspr_botonPrueba");
}

// Derives from Object and not from MenuButton, so neither wipeRunning nor menuHeld is asked before
// the scene changes.
void botonRoomPrueba::onTap() {
    rt().gotoScene("roomPrueba");
}

// Gallery ------------------------------------------------------------------------------------

namespace {

// One cell of the gallery. `tipo` is shown as it stands in both languages; only `es` and `en`
// follow the language.
struct GalleryPiece {
    const char* sprite;
    int frame;
    const char* tipo;
    const char* es;
    const char* en;
    bool suelo = false;  // drawn as the board draws a floor cell
};

// The order here is the order on the screen, down the first column and then the second. The 15
// entries fill eight rows and then seven.
const GalleryPiece kGalleryPieces[] = {
    {"Qspr_gema", 0, "Qgema 0", "gema verde", "green gem"},
    {"Qspr_gema", 1, "Qgema 1", "gema cian", "cyan gem"},
    {"Qspr_gema", 2, "Qgema 2", "gema amarilla", "yellow gem"},
    {"Qspr_gema", 3, "Qgema 3", "gema roja", "red gem"},
    {"Qspr_gema", 4, "Qgema 4", "gema magenta", "magenta gem"},
    {"Qspr_gema", 5, "Qgema 5", "gema blanca", "white gem"},
    {"Qspr_suelo", 0, "Qsuelo", "suelo del tablero", "floor cell", true},
    {"Qspr_granada", 0, "Qgranada", "granada (10 gemas)", "grenade (10 gems)"},
    {"Qspr_coin", 0, "Qcoin", "moneda", "coin"},
    {"Qspr_piedra", 0, "Qpiedra", "piedra", "stone"},
    {"Qspr_explotaContador", 0, "QexplotaContador", "contrabomba", "counter-bomb"},
    {"Qspr_estrellaBloque", 0, "QestrellaBloque", "bloque estrella, 1 vida", "star block, 1 life"},
    {"Qspr_estrellaBloque", 1, "QestrellaBloque2", "bloque estrella, 2 vidas",
     "star block, 2 lives"},
    {"Qspr_suministro", 0, "Qsuministro", "suministro", "supply"},
    {"Qspr_scimitar", 0, "QScimitar", "cimitarra (20 gemas)", "scimitar (20 gems)"},
};

// A row leaves 18 pixels below a 64-pixel picture. More than 16 entries would open a third column
// at 564 pixels from the gallery's left edge.
constexpr double kGalleryRowHeight = 82, kGalleryColumnWidth = 282;
constexpr int kGalleryRows = 8;

}  // namespace

void galeriaPiezas::onDraw(platform::Canvas& canvas) {
    const platform::SpriteCatalogue& sprites = rt().devices().sprites;
    int n = 0;
    for (const GalleryPiece& p : kGalleryPieces) {
        // Whole-number division picks the column and the remainder the row. Entry 8, the coin,
        // gets column 1 and row 0; with the gallery at (22, 150) that is (304, 150).
        const double px = x + kGalleryColumnWidth * (n / kGalleryRows);
        const double py = y + kGalleryRowHeight * (n % kGalleryRows);
        ++n;
        platform::SpriteDraw d;
        d.sprite = sprites.find(p.sprite);
        // A picture that is not found leaves its cell empty, names included. `n` has already moved
        // on, so the other pieces keep their places.
        if (d.sprite < 0) continue;
        const platform::SpriteInfo& info = sprites.at(d.sprite);
        // Pictures larger than a cell, as the tools' are, are shown at cell size.
        const double scale = std::min(1.0, 64 / std::max(info.width, info.height));
        d.frame = p.frame;
        d.scaleX = d.scaleY = scale;
        // Sprites are drawn about their origin, so adding the scaled origin puts the top left
        // corner at (px, py). A 128-pixel picture with its origin at 64 is drawn at scale 0.5 and
        // moved by 32.
        d.x = px + info.originX * scale;
        d.y = py + info.originY * scale;
        if (p.suelo) {
            d.tint = core::QdevolverBlend(-1);
            d.opacity = 0.5;
        }
        canvas.drawSprite(d);
        canvas.setHAlign(platform::HAlign::Left);
        // The words start 8 pixels to the right of the 64-pixel picture, the type name above its
        // description.
        core::textoColor(canvas, px + 72, py + 6, 2, p.tipo, kColours[1], kOutline, 0);
        core::textoColor(canvas, px + 72, py + 38, 2, core::byLanguage(rt(), p.es, p.en),
                         kColours[0], kOutline, 3);
    }
}

// Scenes -------------------------------------------------------------------------------------

namespace {

using platform::PlacedObject;
using platform::SceneDefinition;

// A block of menu text: `fuente` 1 body, 2 titles, 3 small print; `color` as textoMenu's.
PlacedObject texto(const char* escena, double x, double y, const char* es, const char* en,
                   double fuente = 1, double color = 0, double alineacion = 1,
                   double interlinea = 0) {
    // The field names must be those textoMenu::setField knows. The default alignment is centred,
    // so `x` is then the middle of each line and not its left edge.
    return {"textoMenu",
            x,
            y,
            {{"es", es},
             {"en", en},
             {"fuente", fuente},
             {"color", color},
             {"alineacion", alineacion},
             {"interlinea", interlinea}},
            {},
            escena};
}

PlacedObject placeAt(const char* escena, const char* type, double x, double y) {
    return {type, x, y, {}, {}, escena};
}

}  // namespace

void defineCredits(SceneDefinition& scene) {
    const char* const e = "Creditos";
    scene.background = "Qspr_fondoCreditos";
    auto& o = scene.objects;
    // Below the title, each heading has its text 34 pixels under it: 214 and 248, 288 and 322, 362
    // and 396, 592 and 626.
    o.push_back(texto(e, 320, 130, "Créditos", "Credits", 2, 1));
    o.push_back(
        texto(e, 320, 214, "Diseño, programación y arte", "Design, programming and art", 1, 1));
    o.push_back(texto(e, 320, 248, "El equipo de Vorlen", "The Vorlen team", 3));
    o.push_back(texto(e, 320, 288, "Música y sonidos", "Music and sounds", 1, 1));
    o.push_back(texto(e, 320, 322, "Creados por el sintetizador del propio juego",
                      "Made by the game's own synthesizer", 3));
    o.push_back(texto(e, 320, 362, "Fuentes", "Fonts", 1, 1));
    o.push_back(texto(e, 320, 396,
                      "League Spartan, de Micah Rich\n"
                      "Comfortaa, de Johan Aakerlund\n"
                      "Lobster, de Pablo Impallari\n"
                      "con la licencia SIL Open Font License 1.1\n"
                      "DejaVu Sans, de Bitstream y el proyecto DejaVu,\n"
                      "con la licencia de Bitstream Vera Fonts;\n"
                      "los cambios de DejaVu son de dominio público",
                      "League Spartan, by Micah Rich\n"
                      "Comfortaa, by Johan Aakerlund\n"
                      "Lobster, by Pablo Impallari\n"
                      "under the SIL Open Font License 1.1\n"
                      "DejaVu Sans, by Bitstream and the DejaVu project,\n"
                      "under the Bitstream Vera Fonts licence;\n"
                      "the DejaVu changes are in the public domain",
                      3, 0, 1, 26));
    o.push_back(texto(e, 320, 592, "Bibliotecas", "Libraries", 1, 1));
    o.push_back(texto(e, 320, 626,
                      "SDL2, SDL2_image, SDL2_ttf y SDL2_mixer,\n"
                      "de Sam Lantinga y colaboradores: licencia zlib\n"
                      "SimpleIni, de Brodie Thiesfield: licencia MIT",
                      "SDL2, SDL2_image, SDL2_ttf and SDL2_mixer,\n"
                      "by Sam Lantinga and contributors: zlib licence\n"
                      "SimpleIni, by Brodie Thiesfield: MIT licence",
                      3, 0, 1, 26));
    // VORLEN_VERSION has to be a string literal, because it is joined to its neighbours as the
    // code is compiled.
    o.push_back(texto(e, 320, 728, "Versión " VORLEN_VERSION, "Version " VORLEN_VERSION, 3, 2));
    o.push_back(texto(e, 320, 764, "¡Gracias por jugar!", "Thanks for playing!", 1, 1));
    o.push_back(placeAt(e, "QvolverMenu", 210, 856));
    o.push_back(placeAt(e, "botonRoomPrueba", 560, 872));
    // While this wipe runs, a tap on the back button does nothing, but the test-scene badge
    // already answers.
    o.push_back(placeAt(e, "QtransicionIzquierda", 0, 0));
    // What plays goes on: the credits start no music of their own.
}

void defineHelp(SceneDefinition& scene) {
    const char* const e = "roomAyuda";
    scene.background = "Qspr_fondoAyuda";
    auto& o = scene.objects;
    o.push_back(texto(e, 320, 28, "Cómo se juega", "How to play", 2, 1));
    // Left-aligned, unlike the headings. The three steps stand 164 pixels apart; each has three
    // lines of 32 pixels, so the first ends at 222, well above the second at 290.
    o.push_back(texto(
        e, 196, 126, "Toca una gema junto a otras\nde su color: se ilumina\ntodo el grupo.",
        "Tap a gem that touches others\nof its colour: the whole group\nlights up.", 1, 0, 0));
    o.push_back(
        texto(e, 196, 290, "Tócalo otra vez y explota:\ngastas un movimiento y\nganas puntos.",
              "Tap it again to blow it up:\nit costs one move and\nscores points.", 1, 0, 0));
    o.push_back(texto(
        e, 196, 454,
        "La mitad del objetivo da una\nestrella y abre el siguiente\ntablero; el objetivo entero, dos.",
        "Half the target earns a star\nand opens the next board;\nthe whole target earns two.", 1, 0,
        0));
    o.push_back(
        texto(e, 320, 606, "Las jugadas grandes dan premios:", "Big moves bring prizes:", 1, 1));
    o.push_back(placeAt(e, "QbotonGranada", 128, 650));
    o.push_back(placeAt(e, "QbotonScimitar", 392, 650));
    // The buttons show a fixed frame without regard to language, so their captions are separate
    // texts, centred 60 pixels to the right of each button's position.
    o.push_back(texto(e, 188, 776, "Granada\n10 gemas", "Grenade\n10 gems", 3, 0, 1));
    o.push_back(texto(e, 452, 776, "Cimitarra\n20 gemas", "Scimitar\n20 gems", 3, 0, 1));
    o.push_back(placeAt(e, "QvolverMenu", 210, 862));
    o.push_back(placeAt(e, "QtransicionDerecha", 0, 0));
    // menuMusic and not menuStart, since this background has no words to swap.
    scene.onStart = menuMusic(core::kMusicaElegir);
}

namespace {

// A help page whose words are in its background: Spanish, or the English picture.
void defineHelpPicturePage(SceneDefinition& scene, const char* editorName, const char* spanish,
                           const char* english) {
    // The Spanish picture is the one defined; the start routine below replaces it outside Spanish,
    // because the language is known only once there is a runtime.
    scene.background = spanish;
    scene.objects.push_back(placeAt(editorName, "QbotonAyuda", 60, 866));
    // A tap goes to the title, but the back key does nothing through this button here:
    // QvolverMenu::onKey does not list the two picture pages.
    scene.objects.push_back(placeAt(editorName, "QvolverMenu", 360, 863));
    scene.objects.push_back(placeAt(editorName, "QtransicionDerecha", 0, 0));
    scene.onStart = menuStart(core::kMusicaElegir, english);
}

}  // namespace

// The grenade and scimitar pages carry their words in their backgrounds.
void defineGrenadesHelp(SceneDefinition& scene) {
    defineHelpPicturePage(scene, "roomGranadas", "Qspr_fondoGranadas", "Qspr_fondoGranadasEn");
}

void defineScimitarHelp(SceneDefinition& scene) {
    defineHelpPicturePage(scene, "roomScimitar", "Qspr_fondoScimitar", "Qspr_fondoScimitarEn");
}

// The test scene starts no music and opens without a wipe.
void defineTestRoom(SceneDefinition& scene) {
    const char* const e = "roomPrueba";
    scene.background = "Qspr_fondoPrueba";
    scene.objects.push_back(texto(e, 320, 28, "Sala de pruebas", "Test room", 2, 1));
    scene.objects.push_back(texto(e, 320, 88, "Las piezas del juego con su nombre",
                                  "The game's pieces by their names", 1, 0));
    // The eighth row starts at 724 and its picture ends at 788, which leaves the back button at
    // 862 clear.
    scene.objects.push_back(placeAt(e, "galeriaPiezas", 22, 150));
    scene.objects.push_back(placeAt(e, "QvolverMenu", 210, 862));
}

}  // namespace vorlen::menus
