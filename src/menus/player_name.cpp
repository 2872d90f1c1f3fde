/*
 * Lets the player choose the display name that goes to the game services, through a pop-up with
 * its own on-screen keyboard, a button that opens it and a short-lived slip that tells the
 * outcome. Screen keys and typed text end in the same type, erase and confirm steps, which change
 * one list of characters. Confirming sends the cleaned name and blocks further typing until the
 * answer comes: acceptance closes the pop-up, a refusal leaves it open for another try. One key
 * table, built once, serves hit testing, drawing and the lit key. The slip is an object of its
 * own, so it stays on screen after the pop-up has gone.
 */
#include "menus/player_name.hpp"

#include <algorithm>

#include "core/present/language_rule.hpp"
#include "core/present/sound.hpp"
#include "core/present/text.hpp"
#include "menus/navigation.hpp"
#include "menus/ranking.hpp"
#include "platform/canvas.hpp"
#include "platform/config.hpp"
#include "platform/game_services.hpp"
#include "platform/numbers.hpp"

namespace vorlen::menus {

namespace {

using platform::Colour;

// Beside the menus' palette (navigation.hpp), the pop-up's own colours.
constexpr Colour kPink{255, 140, 170};
constexpr Colour kKeyPurple{76, 56, 150};
constexpr Colour kAmber{178, 124, 36};
// A pressed key stays lit this many frames, so that a tap shows where it landed.
constexpr int kLitFrames = 5;
// Names longer than this are written small on the name button.
constexpr size_t kLongNameChars = 16;

// The keyboard: ten keys a row on a 56-pixel pitch, 72 pixels between rows.
constexpr double kKeysLeft = kNamePanelLeft + 16, kKeysTop = kNamePanelTop + 220;
// A key one pitch wide is 56 - 4 = 52 pixels across, and 72 - 64 = 8 pixels stay free between two
// rows.
constexpr double kKeyPitch = 56, kKeyGap = 4, kRowPitch = 72, kKeyHeight = 64;
// The name's field, and the line under it.
constexpr double kFieldLeft = kNamePanelLeft + 28, kFieldRight = kNamePanelRight - 28;
constexpr double kFieldTop = kNamePanelTop + 104, kFieldBottom = kNamePanelTop + 168;
// Twelve pixels below the field's bottom edge (180 - 168). The character count and the notices
// share this line.
constexpr double kNoticeLineY = kNamePanelTop + 180;

// Every row must fill ten pitches, or the right edge turns ragged: shift, seven letters and delete
// make 1.5 + 7 + 1.5, and cancel, space and OK make 2.5 + 5 + 2.5. The order of the table, top row
// first, also decides which key nameKeyAt prefers.
std::vector<NameKey> buildKeys() {
    std::vector<NameKey> keys;
    // Adds a key `pitches` wide at pitch `column` of `row`.
    auto add = [&](NameKey::Kind kind, std::string upper, std::string lower, int row,
                   double column, double pitches) {
        NameKey k;
        k.kind = kind;
        k.upper = std::move(upper);
        k.lower = std::move(lower);
        k.left = kKeysLeft + column * kKeyPitch;
        // The gap comes off once, however wide the key is. Shift, at 1.5 pitches, is 84 - 4 = 80
        // pixels wide, and Z starts at 84, so the same 4 pixels part them.
        k.right = k.left + pitches * kKeyPitch - kKeyGap;
        k.top = kKeysTop + row * kRowPitch;
        k.bottom = k.top + kKeyHeight;
        keys.push_back(std::move(k));
    };
    auto letters = [&](std::vector<std::pair<const char*, const char*>> row, int r, double from) {
        for (size_t i = 0; i < row.size(); ++i)
            add(NameKey::Character, row[i].first, row[i].second, r, from + static_cast<double>(i), 1);
    };
    // Digits carry the same text in both cases. That equality is how press tells them from
    // letters, so a digit does not use up the shift.
    letters({{"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}, {"5", "5"},
             {"6", "6"}, {"7", "7"}, {"8", "8"}, {"9", "9"}, {"0", "0"}}, 0, 0);
    letters({{"Q", "q"}, {"W", "w"}, {"E", "e"}, {"R", "r"}, {"T", "t"},
             {"Y", "y"}, {"U", "u"}, {"I", "i"}, {"O", "o"}, {"P", "p"}}, 1, 0);
    letters({{"A", "a"}, {"S", "s"}, {"D", "d"}, {"F", "f"}, {"G", "g"},
             {"H", "h"}, {"J", "j"}, {"K", "k"}, {"L", "l"}, {"Ñ", "ñ"}}, 2, 0);
    add(NameKey::Shift, "", "", 3, 0, 1.5);
    letters({{"Z", "z"}, {"X", "x"}, {"C", "c"}, {"V", "v"}, {"B", "b"}, {"N", "n"}, {"M", "m"}},
            3, 1.5);
    add(NameKey::Delete, "", "", 3, 8.5, 1.5);
    add(NameKey::Cancel, "", "", 4, 0, 2.5);
    add(NameKey::Space, " ", " ", 4, 2.5, 5);
    add(NameKey::Ok, "", "", 4, 7.5, 2.5);
    return keys;
}

// A rectangle with rounded corners, as three crossed bars: each corner a quarter circle of
// radius `cut` in two steps.
void fillCut(platform::Canvas& canvas, double left, double top, double right, double bottom,
             double cut) {
    // With a cut of 6 the step is 1.8: the middle bar sits 1.8 pixels inside all four edges and
    // fills the corner between the other two bars.
    const double step = cut * 0.3;
    canvas.fillRect(left + cut, top, right - cut, bottom);
    canvas.fillRect(left + step, top + step, right - step, bottom - step);
    canvas.fillRect(left, top + cut, right, bottom - cut);
}

// A face with a gold edge, as the menus' slips and buttons.
void fillBox(platform::Canvas& canvas, double left, double top, double right, double bottom,
             Colour edge, Colour face) {
    canvas.setColour(edge);
    fillCut(canvas, left, top, right, bottom, 6);
    canvas.setColour(face);
    fillCut(canvas, left + 3, top + 3, right - 3, bottom - 3, 4);
}

// A key: its face over a darker foot, so that it stands up from the panel.
void fillKey(platform::Canvas& canvas, const NameKey& k, Colour face, Colour foot) {
    // The foot goes first and reaches the key's full bottom; the face ends 5 pixels higher, which
    // leaves that strip of the foot in sight.
    canvas.setColour(foot);
    fillCut(canvas, k.left, k.top + 4, k.right, k.bottom, 6);
    canvas.setColour(face);
    fillCut(canvas, k.left, k.top, k.right, k.bottom - 5, 6);
}

// Replaces the slip on show, so two messages never lie over each other. The earlier ones go before
// the new one is created; the other way round, the loop could catch the new slip as well. The
// texts are copied into the slip, so the caller's views need not outlive the call.
void showSlip(platform::Runtime& rt, std::string_view titulo, std::string_view detalle) {
    for (QavisoNombre* earlier : rt.all<QavisoNombre>()) earlier->remove();
    QavisoNombre& slip = rt.create<QavisoNombre>(320, 96);
    slip.titulo = std::string(titulo);
    slip.detalle = std::string(detalle);
}

std::string joined(const std::vector<std::string>& letras) {
    std::string out;
    for (const std::string& l : letras) out += l;
    return out;
}

}  // namespace

// The table is built on the first call and never changes afterwards. Pointers to its keys
// therefore stay valid, which the pop-up's lit_ and the comparison by address in onDrawScreen
// depend on.
const std::vector<NameKey>& nameKeys() {
    static const std::vector<NameKey> keys = buildKeys();
    return keys;
}

// Sideways a key gains half the gap, 2 pixels, so neighbours meet with no dead strip between them.
// In height it grows evenly up to kTouchBoxSize, and the max keeps a key that is already taller
// from shrinking. For a touch size of 80, a key 64 high would gain 8 pixels above and 8 below.
platform::Box nameKeyTouchBox(const NameKey& key) {
    const double moreY = std::max(0.0, (kTouchBoxSize - (key.bottom - key.top)) / 2);
    return {key.left - kKeyGap / 2, key.top - moreY, key.right + kKeyGap / 2, key.bottom + moreY};
}

// The first match wins. Where the grown boxes of two rows overlap, the press goes to the upper
// row, since it stands earlier in the table. Outside all the boxes the result is null.
const NameKey* nameKeyAt(double screenX, double screenY) {
    for (const NameKey& k : nameKeys()) {
        const platform::Box b = nameKeyTouchBox(k);
        if (insideRect(screenX, screenY, b.left, b.top, b.right, b.bottom)) return &k;
    }
    return nullptr;
}

// The button's x is its centre and its y its top edge. Only the height grows to the touch size;
// the width stays as drawn.
platform::Box nameButtonTouchBox() {
    const double moreY = std::max(0.0, (kTouchBoxSize - kNameButtonHeight) / 2);
    return {kNameButtonX - kNameButtonHalfWidth, kNameButtonY - moreY,
            kNameButtonX + kNameButtonHalfWidth, kNameButtonY + kNameButtonHeight + moreY};
}

bool nameOpen(platform::Runtime& rt) {
    return rt.exists<QmenuNombre>();
}

// With the pop-up already open this does nothing, so a second request cannot discard what the
// player has typed.
void openNameChoice(platform::Runtime& rt) {
    if (!nameOpen(rt)) rt.create<QmenuNombre>(kNamePanelLeft, kNamePanelTop);
}

// Opens the pop-up unasked, and only for a signed-in player who has not yet chosen a name while
// the services can be reached.
void offerNameChoice(platform::Runtime& rt) {
    const platform::GameServices& services = rt.devices().services;
    if (services.available() && services.signedIn() && !services.nameChosen()) openNameChoice(rt);
}

void offerNameButton(platform::Runtime& rt) {
    if (!rt.exists<QbotonNombre>()) rt.create<QbotonNombre>(kNameButtonX, kNameButtonY);
}

// Outside Spanish the services' own reason is shown as it came. In Spanish it is looked up by its
// exact wording, and a reason without a translation is still shown rather than swallowed.
std::string refusalForLanguage(platform::Runtime& rt, const std::string& reason) {
    if (!core::isSpanish(rt)) return reason;
    struct Known {
        const char* en;
        const char* es;
    };
    // The left column must match the services' wording letter for letter; a reworded reason falls
    // through to the untranslated text.
    static const Known kKnown[] = {
        {"the name is empty", "el nombre está vacío"},
        {"the name holds a control character", "el nombre lleva un carácter de control"},
        {"the name is not valid UTF-8", "el nombre no es UTF-8 válido"},
        {"too many requests from this player", "demasiadas peticiones: espera un poco"},
        {"wrong player or token", "jugador o clave desconocidos"},
    };
    for (const Known& k : kKnown)
        if (reason == k.en) return k.es;
    // This reason is matched by its beginning alone, because more text follows it. rfind from
    // position 0 tests just the start of the string. The number shown is the game's own limit, not
    // one read from the reason.
    if (reason.rfind("the name is longer than", 0) == 0)
        return "el nombre pasa de " + std::to_string(platform::kPlayerNameMaxChars) + " caracteres";
    return reason;
}

// The pop-up ------------------------------------------------------------------------------------

void QmenuNombre::onCreate() {
    screenSpace = true;
    drawLayer = platform::DrawLayer::Popup;
    openedOnFrame_ = rt().frameNumber();
    type(rt().devices().services.playerName());
    // Must follow the line that types in the current name: shift starts on only when there is no
    // name to edit.
    mayusculas = letras.empty();
    core::sonido(rt(), core::kCuePanel);
}

void QmenuNombre::onUpdate() {
    // Counts down from kLitFrames, and the key goes dark when the count reaches zero. A new press
    // starts the count again.
    if (litFrames_ > 0 && --litFrames_ == 0) lit_ = nullptr;
}

std::string QmenuNombre::nombre() const {
    return joined(letras);
}

// Adds the text character by character and drops whatever no longer fits. With one place left,
// "ab" keeps the a and raises the "limite" notice at the b; filling the last place exactly raises
// none.
void QmenuNombre::type(std::string_view text) {
    for (std::string& c : platform::nameCharacters(text)) {
        if (letras.size() >= platform::kPlayerNameMaxChars) {
            aviso = "limite";
            return;
        }
        letras.push_back(std::move(c));
    }
    if (aviso == "limite" && letras.size() < platform::kPlayerNameMaxChars) aviso.clear();
}

void QmenuNombre::erase() {
    // An entry is a whole character, not a byte, so an Ñ, two bytes in UTF-8, goes with one press.
    if (!letras.empty()) letras.pop_back();
    aviso.clear();
    // An emptied name starts again with a capital, as a fresh one does.
    if (letras.empty()) mayusculas = true;
}

void QmenuNombre::press(const NameKey& key) {
    lit_ = &key;
    litFrames_ = kLitFrames;
    if (enviando) {
        // While the answer is awaited only cancel works: the answer then finds no pop-up.
        if (key.kind == NameKey::Cancel) close();
        return;
    }
    switch (key.kind) {
        case NameKey::Character: {
            // With shift on, pressing 1 then A types "1A": the digit leaves shift on, the letter
            // turns it off.
            const bool letter = key.upper != key.lower;
            type(mayusculas ? key.upper : key.lower);
            // As on a phone, shift makes one capital: the letters after it are small.
            if (letter) mayusculas = false;
            break;
        }
        case NameKey::Space:
            type(" ");
            break;
        case NameKey::Shift:
            mayusculas = !mayusculas;
            break;
        case NameKey::Delete:
            erase();
            break;
        case NameKey::Cancel:
            close();
            break;
        case NameKey::Ok:
            confirm();
            break;
    }
}

// Both refusals below return before anything changes, so the pop-up stays open with the name as
// typed. A name of nothing but spaces counts as empty here, since the cleaned name is what is
// tested.
void QmenuNombre::confirm() {
    platform::Runtime& r = rt();
    const std::string name = platform::cleanPlayerName(nombre());
    if (name.empty()) {
        core::sonido(r, core::kCueRefused);
        showSlip(r, core::byLanguage(r, "Falta el nombre", "No name yet"),
                 core::byLanguage(r, "Escribe al menos una letra", "Type at least one letter"));
        return;
    }
    platform::GameServices& services = r.devices().services;
    if (!services.available() || !services.signedIn()) {
        core::sonido(r, core::kCueRefused);
        showSlip(r, core::byLanguage(r, "Servicios no disponibles", "Services unavailable"),
                 core::byLanguage(r, "Inténtalo más tarde", "Try again later"));
        return;
    }
    // What is sent is what the field then shows: without the spaces at its ends.
    letras = platform::nameCharacters(name);
    // Set before the call, so that an answer delivered during rename would still find the state it
    // has to clear.
    enviando = true;
    aviso = "enviando";
    services.rename(name);
}

// Answers to other requests are passed over by their id, and a missing id reads as -1. Input is
// unlocked before the outcome is looked at, so a refused name can be corrected at once. An answer
// without "accepted" counts as a refusal.
void QmenuNombre::onServicesAnswer(const platform::ServicesAnswer& answer) {
    if (!platform::approxEqual(answer.real("id", -1), platform::kAnswerNameChosen)) return;
    platform::Runtime& r = rt();
    enviando = false;
    aviso.clear();
    if (platform::approxEqual(answer.real("accepted", 0), 1)) {
        core::sonido(r, core::kCueStart);
        showSlip(r, core::byLanguage(r, "Nombre guardado", "Name saved"), answer.text("name"));
        // The ranking screen loads its leaderboard again, so that it shows the new name.
        if (r.exists<comprobarLeaderBoards>() && r.devices().services.available())
            r.devices().services.loadEntries(r.devices().config.lbChallenge, kFirstPlace,
                                             kLastPlace);
        close();
        return;
    }
    core::sonido(r, core::kCueRefused);
    if (platform::approxEqual(answer.real("unavailable", 0), 1))
        showSlip(r, core::byLanguage(r, "Servicios no disponibles", "Services unavailable"),
                 core::byLanguage(r, "Inténtalo más tarde", "Try again later"));
    else
        showSlip(r, core::byLanguage(r, "Nombre rechazado", "Name refused"),
                 refusalForLanguage(r, answer.text("reason")));
}

// Drops the typed name with the pop-up. It does not withdraw a name that has already been sent.
void QmenuNombre::close() {
    core::sonido(rt(), core::kCuePanel);
    remove();
}

void QmenuNombre::onPress(int touch) {
    // The press that opened the pop-up belongs to the button that opened it.
    if (touch != 0 || rt().frameNumber() == openedOnFrame_) return;
    const platform::TouchState& t = rt().touch(0);
    if (const NameKey* key = nameKeyAt(t.screenX, t.screenY)) press(*key);
}

void QmenuNombre::onKey(platform::Key key) {
    // On the desktop the key that deletes is also the back key: here it only deletes.
    const bool deleting = rt().typedText().find(platform::kTypedDelete) != std::string::npos;
    if (key == platform::Key::Back && !deleting) close();
}

// Text is gathered into runs because the loop walks over bytes: a letter such as ñ must reach type
// in one piece. Each run is typed before a delete or enter is acted on, which keeps the order.
// "ab", delete, "c" types ab, erases the b, types c and leaves "ac".
void QmenuNombre::onText(std::string_view text) {
    if (enviando) return;
    std::string run;
    auto typeRun = [&] {
        if (run.empty()) return;
        type(run);
        // Keys typed on a keyboard carry their own case; the on-screen shift is spent.
        mayusculas = false;
        run.clear();
    };
    for (char ch : text) {
        if (ch == platform::kTypedDelete) {
            typeRun();
            erase();
        } else if (ch == platform::kTypedEnter) {
            typeRun();
            confirm();
            // Once the name is on its way, the rest of this text is dropped. After a refused
            // confirm the loop goes on.
            if (enviando) return;
        } else {
            run += ch;
        }
    }
    typeRun();
}

void QmenuNombre::onDrawScreen(platform::Canvas& canvas) {
    platform::Runtime& r = rt();
    const double opacity = canvas.opacity();
    canvas.setColour({0, 0, 0});
    // The dimming is scaled by the opacity the canvas came with, and that value is put back before
    // the panel is drawn.
    canvas.setOpacity(opacity * kMenuDimOpacity);
    canvas.fillRect(0, 0, platform::Runtime::kScreenWidth, platform::Runtime::kScreenHeight);
    canvas.setOpacity(opacity);
    fillBox(canvas, kNamePanelLeft, kNamePanelTop, kNamePanelRight, kNamePanelBottom, kMenuGold, kMenuPurple);

    const double centre = (kNamePanelLeft + kNamePanelRight) / 2;
    canvas.setHAlign(platform::HAlign::Centre);
    core::textoColor(canvas, centre, kNamePanelTop + 12, 2, core::byLanguage(r, "Tu nombre", "Your name"),
                     kMenuGold, kMenuInk, 2);
    canvas.setFont(3);
    canvas.setColour(kMenuPaleGold);
    canvas.drawText(centre, kNamePanelTop + 72,
                    core::byLanguage(r, "Así te verán en las clasificaciones",
                                     "This is the name the leaderboards show"));

    // The field: the name with a caret; under its right end how many characters it holds.
    fillBox(canvas, kFieldLeft, kFieldTop, kFieldRight, kFieldBottom, kMenuGold, kMenuInk);
    canvas.setHAlign(platform::HAlign::Left);
    canvas.setFont(1);
    canvas.setColour(platform::kWhite);
    // The caret shows for 15 frames and hides for 15: frames 0 to 14 give 0, frames 15 to 29 give
    // 1. While sending it stays hidden, as nothing can be typed.
    const bool caret = !enviando && (r.frameNumber() / 15) % 2 == 0;
    canvas.drawText(kFieldLeft + 18, kFieldTop + 18, nombre() + (caret ? "|" : ""));
    const bool full = letras.size() >= platform::kPlayerNameMaxChars;
    canvas.setHAlign(platform::HAlign::Right);
    canvas.setFont(3);
    canvas.setColour(full ? kPink : kMenuPaleGold);
    canvas.drawText(kFieldRight - 4, kNoticeLineY,
                    std::to_string(letras.size()) + "/" +
                        std::to_string(platform::kPlayerNameMaxChars));

    canvas.setHAlign(platform::HAlign::Centre);
    if (aviso == "limite") {
        canvas.setColour(kPink);
        canvas.drawText(centre, kNoticeLineY,
                        std::to_string(platform::kPlayerNameMaxChars) +
                            std::string(core::byLanguage(r, " caracteres como máximo",
                                                         " characters at most")));
    } else if (aviso == "enviando") {
        canvas.setColour(kMenuPaleGold);
        canvas.drawText(centre, kNoticeLineY, core::byLanguage(r, "Enviando…", "Sending…"));
    }

    for (const NameKey& k : nameKeys()) {
        // Compares addresses, not contents. With no key lit, lit_ is null and matches none.
        const bool lit = &k == lit_;
        const bool strong = k.kind == NameKey::Ok || (k.kind == NameKey::Shift && mayusculas);
        if (lit)
            fillKey(canvas, k, kMenuPaleGold, kMenuGold);
        else if (strong)
            fillKey(canvas, k, kMenuGold, kAmber);
        else
            fillKey(canvas, k, kKeyPurple, kMenuInk);
        std::string label;
        int font = 1;
        switch (k.kind) {
            case NameKey::Character: label = mayusculas ? k.upper : k.lower; break;
            // The shift key names the case a press would switch to, while the letter keys show the
            // case they type now.
            case NameKey::Shift: label = mayusculas ? "abc" : "ABC"; font = 3; break;
            case NameKey::Delete: label = "←"; break;
            case NameKey::Space: label = core::byLanguage(r, "espacio", "space"); font = 3; break;
            case NameKey::Cancel: label = core::byLanguage(r, "Cancelar", "Cancel"); font = 3; break;
            case NameKey::Ok: label = "OK"; break;
        }
        canvas.setFont(font);
        canvas.setColour(lit || strong ? kMenuInk : kMenuPaleGold);
        canvas.drawText((k.left + k.right) / 2, k.top + (font == 1 ? 15 : 19), label);
    }
    // Alignment, colour and opacity are put back for whatever is drawn next; the font is not.
    canvas.setHAlign(platform::HAlign::Left);
    canvas.setColour(platform::kWhite);
    canvas.setOpacity(opacity);
}

void QmenuNombre::describe(platform::FieldSink& sink) const {
    sink.field("nombre", nombre());
    sink.field("mayusculas", mayusculas);
    sink.field("enviando", enviando);
    sink.field("aviso", aviso);
}

// The name button -------------------------------------------------------------------------------

void QbotonNombre::onUpdate() {
    const platform::GameServices& services = rt().devices().services;
    visible = services.signedIn();
    // Read afresh each update, so a newly accepted name appears on the button without any message
    // from the pop-up.
    nombre = services.playerName();
    // The offer waits while a wipe runs or the menu is held, rather than being lost. Once made,
    // ofrecido stops this button from repeating it, so a player who cancels is not asked again on
    // the next frame.
    if (!ofrecido && !wipeRunning(rt()) && !menuHeld(rt()) && services.available() &&
        services.signedIn() && !services.nameChosen()) {
        ofrecido = true;
        openNameChoice(rt());
    }
}

void QbotonNombre::onPress(int touch) {
    // Unlike the offer above, a press also works for a player who has already chosen a name. It
    // does not ask whether the services are available; confirm does that.
    if (touch != 0 || !visible || wipeRunning(rt()) || menuHeld(rt())) return;
    const platform::TouchState& t = rt().touch(0);
    const platform::Box b = nameButtonTouchBox();
    if (!insideRect(t.screenX, t.screenY, b.left, b.top, b.right, b.bottom)) return;
    openNameChoice(rt());
}

void QbotonNombre::onDrawScreen(platform::Canvas& canvas) {
    if (!visible) return;
    platform::Runtime& r = rt();
    fillBox(canvas, kNameButtonX - kNameButtonHalfWidth, kNameButtonY,
            kNameButtonX + kNameButtonHalfWidth, kNameButtonY + kNameButtonHeight, kMenuGold, kMenuPurple);
    canvas.setHAlign(platform::HAlign::Centre);
    canvas.setFont(3);
    canvas.setColour(kMenuPaleGold);
    canvas.drawText(kNameButtonX, kNameButtonY + 5,
                    core::byLanguage(r, "TU NOMBRE · cambiar", "YOUR NAME · change"));
    // A long name takes the small print, so that twenty wide letters still fit the button.
    const bool largo = platform::nameCharacters(nombre).size() > kLongNameChars;
    // Sixteen characters still get the large print, seventeen the small one. Characters are
    // counted, not bytes, so accents do not shrink a name early.
    canvas.setFont(largo ? 3 : 1);
    canvas.setColour(platform::kWhite);
    canvas.drawText(kNameButtonX, kNameButtonY + (largo ? 29 : 25), nombre);
    canvas.setHAlign(platform::HAlign::Left);
}

void QbotonNombre::describe(platform::FieldSink& sink) const {
    sink.field("nombre", nombre);
    sink.field("visible", visible);
}

// The slip --------------------------------------------------------------------------------------

void QavisoNombre::onCreate() {
    screenSpace = true;
    drawLayer = platform::DrawLayer::Popup;
    screenLayer = 30;
}

void QavisoNombre::onUpdate() {
    // Age in updates. The slip removes itself when its time is up, so nobody has to close it.
    vida += 1;
    if (vida >= kNameSlipFrames) remove();
}

void QavisoNombre::onDrawScreen(platform::Canvas& canvas) {
    const double opacity = canvas.opacity();
    // Fully there for two thirds of its time, then fading out.
    const double fadeFrom = kNameSlipFrames * 2 / 3;
    // For a life of 90 frames the fade would start at 60, and at 75 the slip would be at (90 - 75)
    // / (90 - 60) = 0.5. The canvas's own opacity multiplies this and is restored at the end.
    canvas.setOpacity(opacity * (vida < fadeFrom ? 1 : (kNameSlipFrames - vida) / (kNameSlipFrames - fadeFrom)));
    const double half = 270;
    // The slip's x is its centre: created at 320, it spans 50 to 590.
    fillBox(canvas, x - half, y - 8, x + half, y + 66, kMenuGold, kMenuPurple);
    canvas.setHAlign(platform::HAlign::Centre);
    core::textoColor(canvas, x, y, 2, titulo, kMenuPaleGold, kMenuInk, 1);
    canvas.setFont(3);
    canvas.setColour(platform::kWhite);
    canvas.drawText(x, y + 34, detalle);
    canvas.setHAlign(platform::HAlign::Left);
    canvas.setOpacity(opacity);
}

void QavisoNombre::describe(platform::FieldSink& sink) const {
    sink.field("titulo", titulo);
    sink.field("detalle", detalle);
    sink.field("vida", vida);
}

}  // namespace vorlen::menus
