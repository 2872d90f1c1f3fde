/*
 * Slides the two board pop-ups over the current view and carries their play and close buttons
 * along with them. The match state must be filled before a pop-up is created, because the play
 * button writes the PARTIDA hand-off and asks for the board's ticket from it while being created.
 * Each frame the pop-up moves itself, and its buttons look it up by type to copy its place.
 * Closing works through the flag `destruir`: the play button drops out at its next update, while
 * the pop-up goes on existing until it has slid out above the view. Playing leaves by a scene
 * change instead.
 */
#include "menus/popups.hpp"

#include "core/match_state.hpp"
#include "core/present/language_rule.hpp"
#include "core/present/sound.hpp"
#include "core/present/text.hpp"
#include "match/missions.hpp"
#include "match/mode_panels.hpp"
#include "menus/board_handoff.hpp"
#include "menus/scene_names.hpp"
#include "platform/canvas.hpp"
#include "platform/ini_file.hpp"
#include "platform/numbers.hpp"
#include "platform/sprites.hpp"
#include "progress/save_file.hpp"

namespace vorlen::menus {

using platform::Colour;

namespace {

constexpr Colour kWhite{255, 255, 255};
constexpr Colour kYellow{255, 255, 0};
constexpr Colour kOrange{255, 160, 64};
constexpr Colour kSilver{192, 192, 192};
constexpr Colour kBlack{0, 0, 0};
constexpr int kSmallPrintFont = 3;

// A sprite name that is not found gives a negative index; the picture is then left out and the
// rest of the pop-up still draws.
void drawImage(platform::Runtime& rt, platform::Canvas& canvas, std::string_view sprite,
                   double frame, double x, double y) {
    platform::SpriteDraw draw;
    draw.sprite = rt.devices().sprites.find(sprite);
    if (draw.sprite < 0) return;
    draw.frame = platform::wholeInt(frame);
    draw.x = x;
    draw.y = y;
    canvas.drawSprite(draw);
}

// Without a sprite the height counts as 0, and the slide would start and end at the view's top
// edge instead of a picture's height above it.
double pictureHeight(const platform::Object& object) {
    const platform::SpriteInfo* info = object.spriteInfo();
    return info != nullptr ? info->height : 0;
}

// A button takes its place on its pop-up, if the pop-up is still there.
template <class Popup>
void followPopup(platform::Object& boton, double dx) {
    // The look-up takes the first pop-up of the type, so it relies on no more than one of each
    // kind standing at a time.
    if (const Popup* popup = boton.rt().first<Popup>()) {
        boton.x = popup->x + dx;
        boton.y = popup->y + kButtonsY;
    }
}

// The close tap: the pop-up and its play button go, with the pop-up's cue.
template <class Popup, class PlayButton>
void closePopup(platform::Object& boton) {
    platform::Runtime& rt = boton.rt();
    Popup* popup = rt.first<Popup>();
    if (popup == nullptr) return;
    // The pop-up is only flagged here, so that it can still slide out. Until it has, it counts as
    // existing, and openCompetitionPopup refuses to open another.
    popup->destruir = 1;
    if (PlayButton* jugar = rt.first<PlayButton>()) jugar->destruir = 1;
    core::sonido(rt, core::kCuePanel);
    boton.remove();
}

}  // namespace

// Pop-ups -------------------------------------------------------------------------------------

void BoardPopup::placeOverView() {
    const platform::Box view = rt().view();
    x = view.left;
    y = view.top - pictureHeight(*this);
    yDestino = view.top + kPopupY;
}

// The view's top is read anew each frame: the pop-up slides over wherever the view is.
void BoardPopup::onUpdate() {
    const double top = rt().view().top;
    // Leaving is tested first, so a pop-up closed halfway down turns back from where it is. The
    // way out is measured from the view's current top, whereas `yDestino` keeps the top the view
    // had at creation.
    if (platform::approxEqual(destruir, 1)) {
        if (platform::approxGreater(y, top - pictureHeight(*this))) {
            y -= kPopupPixelsPerFrame;
        } else {
            onLeave();
            remove();
        }
        return;
    }
    // The steps are whole, so the pop-up can stop a little past `yDestino`, by less than one step.
    // A picture 400 high has 700 pixels to go: 11 steps of 64 make 704, and it rests 304 below the
    // view's top.
    if (platform::approxLess(y, yDestino)) y += kPopupPixelsPerFrame;
}

// The amount is offset from the same (60, 100) corner as the image, so the two have to move
// together. The canvas is left-aligned afterwards, which is why callers set Centre after this call
// and not before.
void BoardPopup::drawMode(platform::Canvas& canvas) const {
    core::MatchState& s = core::matchState(rt());
    drawImage(rt(), canvas, match::modePanelImage(s.tipoJuego), core::isSpanish(rt()) ? 0 : 1,
                  x + 60, y + 100);
    // Where the mode panels of a board draw their amount, and aligned as they do.
    canvas.setHAlign(platform::HAlign::Left);
    core::textoColor(canvas, x + 60 + match::ModePanel::kValueX,
                     y + 100 + match::ModePanel::kValueY, 1, s.numTipo, kYellow, kBlack, 1);
}

// With the view transform reset, the rectangle is in screen pixels and covers the screen wherever
// the view stands. View, colour and opacity are then put back for the drawing that follows. It has
// to run before drawSelf, or it would darken the pop-up too.
void BoardPopup::drawDim(platform::Canvas& canvas) const {
    const platform::ViewTransform view = canvas.view();
    const Colour colour = canvas.colour();
    const double opacity = canvas.opacity();
    canvas.setView(platform::ViewTransform{});
    canvas.setColour(kBlack);
    canvas.setOpacity(kPopupDim);
    canvas.fillRect(0, 0, 640, 960);
    canvas.setColour(colour);
    canvas.setOpacity(opacity);
    canvas.setView(view);
}

void BoardPopup::describe(platform::FieldSink& sink) const {
    sink.field("destruir", destruir);
    sink.field("yDestino", yDestino);
}

void QmenuNivel::onCreate() {
    core::sonido(rt(), core::kCuePanel);
    destruir = 0;
    setSprite("Qspr_menuNivel");
    // Comes after setSprite, since the starting height is read from the sprite, and before the
    // buttons, which take their first place from the x and y set here.
    placeOverView();
    rt().create<QmenuCerrar>(x + kCloseButtonX, y + kButtonsY);
    rt().create<QmenuJugar>(x + kPlayButtonX, y + kButtonsY);
    core::gestionarImagenIdioma(*this);
}

void QmenuNivel::onLeave() {
    rt().debugLine("me destruyen");
}

void QmenuNivel::onDraw(platform::Canvas& canvas) {
    core::MatchState& s = core::matchState(rt());
    drawDim(canvas);
    drawSelf(canvas);
    drawMode(canvas);
    canvas.setHAlign(platform::HAlign::Centre);
    core::textoColor(canvas, x + 320, y - 20, 2, s.destino, kWhite, kBlack, 0);
    // The full target stands in orange and half of it in silver: a target of 5000 shows 5000 and
    // 2500.
    core::textoColor(canvas, x + 485, y + 158, 2, s.objetivoPuntos, kOrange, kBlack, 1);
    core::textoColor(canvas, x + 343, y + 158, 2, s.objetivoPuntos / 2, kSilver, kBlack, 1);
    // Each mission keeps its own slot, so a board with only the second shows it in the middle.
    const char* const cards[3] = {"Qspr_misionColor", "Qspr_misionColor2", "Qspr_misionColor3"};
    for (int k = 1; k <= 3; ++k) {
        const core::Mission& m = s.mission(k);
        // A count of 0 or less means the mission is not in use; its slot stays empty and the
        // others do not move up.
        if (m.cantMision <= 0) continue;
        const int picture = rt().devices().sprites.find(cards[k - 1]);
        if (picture < 0) continue;
        const platform::SpriteInfo& info = rt().devices().sprites.at(picture);
        // For mission 2 the centre is x + 356 + 60 = x + 416. A card 140 wide is 84 wide at scale
        // 0.6, so it is drawn from x + 374.
        const double centre = x + kMissionSlotLeft[k - 1] + kMissionSlotWidth / 2;
        platform::SpriteDraw card;
        card.sprite = picture;
        card.frame = m.mision;
        card.x = centre - info.width * kMissionCardScale / 2;
        card.y = y + kMissionCardTop;
        card.scaleX = card.scaleY = kMissionCardScale;
        canvas.drawSprite(card);
        // The count where the board's panel has it (70, 60), on the card as drawn, in the
        // small print that fits the card's smaller slip.
        core::textoColor(canvas, centre, card.y + 60 * kMissionCardScale, 1, m.cantMision,
                         match::kMissionCountColour, kBlack, kSmallPrintFont);
        const match::MissionWords words = match::missionWords(k, m.mision, core::isSpanish(rt()));
        // Measured from the card as drawn: with a card 96 high the first line stands at y + 252 +
        // 57.6 + 1 = y + 310.6 and the second 18 lower, both inside the slot, which ends at y +
        // 355.
        const double top = card.y + info.height * kMissionCardScale + kMissionWordsGap;
        core::textoColor(canvas, centre, top, 1, words.first, kWhite, kBlack, kSmallPrintFont);
        core::textoColor(canvas, centre, top + kMissionWordsLine, 1, words.second, kWhite, kBlack,
                         kSmallPrintFont);
    }
    canvas.setHAlign(platform::HAlign::Left);
}

void QmenuCompeticion::onCreate() {
    // The buttons are made before the pop-up is placed, so they start out from the opener's
    // position; followPopup brings them to the pop-up when they update.
    rt().create<QmenuCerrar2>(x + kCloseButtonX, y + kButtonsY);
    rt().create<QmenuJugar2>(x + kPlayButtonX, y + kButtonsY);
    core::sonido(rt(), core::kCuePanel);
    destruir = 0;
    setSprite("Qspr_menuCompeticion");
    core::gestionarImagenIdioma(*this);
    placeOverView();
}

void QmenuCompeticion::onDraw(platform::Canvas& canvas) {
    drawDim(canvas);
    drawSelf(canvas);
    drawMode(canvas);
    canvas.setHAlign(platform::HAlign::Centre);
    core::textoColor(canvas, x + 425, y + 155, 2, core::matchState(rt()).objetivoPuntos, kOrange,
                     kBlack, 1);
    canvas.setHAlign(platform::HAlign::Left);
}

// Play buttons --------------------------------------------------------------------------------

// The hand-off is written as the button appears, so it stands in PARTIDA whether or not the
// player plays.
void QmenuJugar::onCreate() {
    destruir = 0;
    writeBoardHandoff(rt().devices().saves, core::matchState(rt()));
    // The ticket is asked for under the name that onTap later goes to, so both must keep using
    // boardScene.
    rt().devices().services.askTicket(boardScene());
    setSprite("Qspr_menuJugar");
    core::gestionarImagenIdioma(*this);
}

void QmenuJugar::onUpdate() {
    // Tested before followPopup, so a closed pop-up's play button vanishes at once instead of
    // riding out with it.
    if (platform::approxEqual(destruir, 1)) {
        remove();
        return;
    }
    followPopup<QmenuNivel>(*this, kPlayButtonX);
}

std::string QmenuJugar::boardScene() const {
    // On mapaMundi1 `destino` is a title with a space, such as "Level 12", and has to be turned
    // into "Nivel12"; in any other scene it is taken as a scene name already.
    const std::string& destino = core::matchState(rt()).destino;
    return rt().sceneName() == "mapaMundi1" ? destinationScene(destino, core::isSpanish(rt()))
                                            : destino;
}

// A name that no scene below the limit carries leaves everything as it was, the pop-up open.
void QmenuJugar::onTap() {
    rt().gotoSceneNamed(boardScene(), kLookupLimitBoards);
}

void QmenuJugar::describe(platform::FieldSink& sink) const {
    sink.field("destruir", destruir);
}

void QmenuJugar2::onCreate() {
    destruir = 0;
    writeCompetitionHandoff(rt().devices().saves, core::matchState(rt()));
    // `destino` needs no conversion here: openCompetitionPopup composes it as a scene name, such
    // as "Competicion3".
    rt().devices().services.askTicket(core::matchState(rt()).destino);
    setSprite("Qspr_menuJugar");
    core::gestionarImagenIdioma(*this);
}

void QmenuJugar2::onUpdate() {
    if (platform::approxEqual(destruir, 1)) {
        remove();
        return;
    }
    followPopup<QmenuCompeticion>(*this, kPlayButtonX);
}

void QmenuJugar2::onTap() {
    rt().gotoSceneNamed(core::matchState(rt()).destino, kLookupLimitBoards);
}

void QmenuJugar2::describe(platform::FieldSink& sink) const {
    sink.field("destruir", destruir);
}

// Close buttons -------------------------------------------------------------------------------

void QmenuCerrar::onCreate() {
    setSprite("Qspr_menuCerrar");
    core::gestionarImagenIdioma(*this);
}

void QmenuCerrar::onUpdate() {
    followPopup<QmenuNivel>(*this, kCloseButtonX);
}

void QmenuCerrar::onTap() {
    closePopup<QmenuNivel, QmenuJugar>(*this);
}

void QmenuCerrar2::onCreate() {
    setSprite("Qspr_menuCerrar");
    core::gestionarImagenIdioma(*this);
}

void QmenuCerrar2::onUpdate() {
    followPopup<QmenuCompeticion>(*this, kCloseButtonX);
}

void QmenuCerrar2::onTap() {
    closePopup<QmenuCompeticion, QmenuJugar2>(*this);
}

// ---------------------------------------------------------------------------------------------

std::string destinationScene(std::string_view destino, bool espanol) {
    // The space is part of the word searched for, so "Nivel12" passes unchanged. The language has
    // to be the one the title was written in: "Level 12" treated as Spanish comes back as it was.
    const std::string_view palabra = espanol ? "Nivel " : "Level ";
    std::string escena(destino);
    if (const size_t at = escena.find(palabra); at != std::string::npos)
        escena.replace(at, palabra.size(), "Nivel");
    return escena;
}

bool openCompetitionPopup(platform::Runtime& rt, double numero, double tipoJuego, double numTipo,
                           double puntos) {
    // Refused before anything is written, so a pop-up that is open or still sliding out keeps the
    // match values it is drawn from.
    if (rt.exists<QmenuCompeticion>()) return false;
    core::MatchState& s = core::matchState(rt);
    // These values have to be set before the pop-up is created: its play button copies them into
    // PARTIDA and asks for the ticket of `destino` during that creation.
    s.destino = progress::composedKey("Competicion", numero);
    s.tipoJuego = static_cast<core::GameMode>(platform::nearestInt(tipoJuego));
    s.numTipo = platform::nearestInt(numTipo);
    s.objetivoPuntos = puntos;
    rt.create<QmenuCompeticion>(kPopupX, kPopupY);
    return true;
}

}  // namespace vorlen::menus
