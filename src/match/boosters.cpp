#include "match/boosters.hpp"

#include <string>

#include "core/match_state.hpp"
#include "core/present/language_rule.hpp"
#include "core/present/sound.hpp"
#include "core/present/text.hpp"
#include "match/hud.hpp"
#include "match/tutorial.hpp"
#include "platform/canvas.hpp"
#include "platform/ini_file.hpp"
#include "platform/numbers.hpp"
#include "platform/sprites.hpp"
#include "platform/type_registry.hpp"
#include "progress/save_file.hpp"

namespace vorlen::match {

using platform::approxEqual;
using platform::approxGreater;
using platform::approxLess;

namespace {

bool menuLeaving(platform::Runtime& rt) {
    return core::matchState(rt).quitarMenu;
}

}  // namespace

const Booster* boosterActivo(platform::Runtime& rt) {
    const int activo = core::matchState(rt).BoosterActivo;
    return activo >= 1 && activo <= 5 ? &kBoosters[activo - 1] : nullptr;
}

bool tutorialExists(const platform::Runtime& rt) {
    for (const platform::Object* o : rt.objectsInOrder()) {
        if (!o->alive()) continue;
        for (const platform::TypeInfo* t = &o->type(); t != nullptr; t = t->parent) {
            const std::string_view name = t->name;
            if (name == "Qtutorial1" || name == "Qtutorial2") return true;
        }
    }
    return false;
}

// Parts ----------------------------------------------------------------------------------------

void BoosterMenuPart::onDrawScreen(platform::Canvas& canvas) {
    const platform::ViewTransform screen = canvas.view();
    canvas.setView(rt().camera().transform());
    drawPart(canvas);
    canvas.setView(screen);
}

void BoosterMenuPart::leave() {
    if (!menuLeaving(rt())) return;
    y += QBoosters::kLeaveSpeed;
    if (approxGreater(y, QBoosters::kScreenBottom)) remove();
}

// Menu -----------------------------------------------------------------------------------------

// Made by the points panel as the board is built: it waits just above the view, and pauses
// the board until it has gone.
void QBoosters::onCreate() {
    core::sonido(rt(), core::kCuePanel);
    setSprite("Qspr_menuBoosters");
    const platform::Box view = rt().view();
    const platform::SpriteInfo* info = spriteInfo();
    x = view.left;
    y = view.top - (info != nullptr ? info->height : 0);
    yDestino = view.top + kRestingTop;
    core::MatchState& m = core::matchState(rt());
    m.quitarMenu = false;
    m.pausa = true;
    finMovimiento = 0;
    core::gestionarImagenIdioma(*this);
}

// The steps run in order within the frame: the frame the menu reaches its place is the frame
// its parts appear. A tutorial the player has not yet read goes first: the menu waits above
// the view until its last page is turned.
void QBoosters::onUpdate() {
    if (tutorialBeforeBoosterMenu(rt())) return;
    if (approxLess(y, yDestino)) y += kSlideInSpeed;
    if (approxLess(y, yDestino)) return;
    if (approxEqual(finMovimiento, 0)) {
        finMovimiento = 1;
        createParts();
    }
    leave();
}

void QBoosters::createParts() {
    platform::Runtime& r = rt();
    r.create<QbotonBoost0>(x + 100, y + 210);
    r.create<QbotonBoost1>(x + 210, y + 210);
    r.create<QbotonBoost2>(x + 320, y + 210);
    r.create<QbotonBoost3>(x + 430, y + 210);
    r.create<QbotonBoost4>(x + 540, y + 210);
    r.create<QtextoBoost>(x, y + 128);
    r.create<QboostPass>(x + 50, y + 500);
    r.create<QboostBuy>(x + 350, y + 500);
    r.create<QcantidadCoins>(x + 270, y + 400);
}

// A tutorial keeps the board paused until its last page; without one the match starts now.
void QBoosters::onRemove() {
    if (!tutorialExists(rt())) core::matchState(rt()).pausa = false;
}

void QBoosters::describe(platform::FieldSink& sink) const {
    sink.field("yDestino", yDestino);
    sink.field("finMovimiento", finMovimiento);
}

// Buttons --------------------------------------------------------------------------------------

void BoosterMenuButton::onCreate() {
    scaleX = kInitialScale;
    scaleY = kInitialScale;
}

// Nine steps of 0.1 take the scale from 0.1 to 1 (within the tolerance), where it stays.
void BoosterMenuButton::onUpdate() {
    if (approxLess(scaleX, 1)) {
        scaleX += kScaleGrowth;
        scaleY += kScaleGrowth;
        return;
    }
    leave();
}

void BoosterButton::onCreate() {
    BoosterMenuButton::onCreate();
    setSprite("Qspr_botonBoost");
    showFrame(numero() - 1);
    opacity = kDimmedOpacity;
    core::matchState(rt()).BoosterActivo = 0;
}

void BoosterButton::onTap() {
    rt().forEach<BoosterButton>([](BoosterButton& b) { b.opacity = kDimmedOpacity; });
    opacity = 1;
    core::matchState(rt()).BoosterActivo = numero();
}

void QboostPass::onCreate() {
    BoosterMenuButton::onCreate();
    setSprite("Qspr_boostPass");
    core::gestionarImagenIdioma(*this);
}

void QboostPass::onTap() {
    core::sonido(rt(), core::kCuePanel);
    core::matchState(rt()).quitarMenu = true;
}

void QboostBuy::onCreate() {
    BoosterMenuButton::onCreate();
    setSprite("Qspr_boostBuy");
    core::gestionarImagenIdioma(*this);
}

bool QboostBuy::available() const {
    const Booster* booster = boosterActivo(rt());
    const QcantidadCoins* coins = rt().first<QcantidadCoins>();
    return booster != nullptr && coins != nullptr && !menuLeaving(rt()) &&
           !approxLess(coins->cantidad, booster->precio);
}

// Drawn as its own picture would be, greyed while it can buy nothing; its fields (and so the
// dumps) stay as they are.
void QboostBuy::drawPart(platform::Canvas& canvas) {
    std::optional<platform::SpriteDraw> draw = selfDraw();
    if (!draw) return;
    if (!available() && !menuLeaving(rt())) {
        draw->tint = kDisabledTint;
        draw->opacity = opacity * kDisabledOpacity;
    }
    canvas.drawSprite(*draw);
}

// Once the menu is leaving, the button is still on the screen for a few frames; a second tap
// on it then must not take the price again for a booster already bought (or after passing).
void QboostBuy::onTap() {
    if (!available()) return;
    const Booster* booster = boosterActivo(rt());
    QcantidadCoins* coins = rt().first<QcantidadCoins>();
    if (!coins->spend(booster->precio)) return;
    core::MatchState& m = core::matchState(rt());
    m.boosterComprado = static_cast<int>(booster - kBoosters) + 1;
    switch (booster->efecto) {
        case Booster::Effect::ExtraPoints:
            m.extraPoints = booster->valor;
            break;
        case Booster::Effect::CantScimitar:
            m.cantScimitar = platform::nearestInt(booster->valor);
            break;
    }
    core::sonido(rt(), core::kCuePanel);
    core::sonido(rt(), core::kCueCoin);
    m.quitarMenu = true;
}

// Description ----------------------------------------------------------------------------------

void QtextoBoost::onUpdate() {
    leave();
}

// The text follows the menu's picture. It stands 128 px below the menu's top and leaves at the
// menu's pace, which places it should the menu be gone first.
void QtextoBoost::drawPart(platform::Canvas& canvas) {
    const QBoosters* menu = rt().first<QBoosters>();
    const double top = menu != nullptr ? menu->y : y - 128;
    const Booster* booster = boosterActivo(rt());
    std::string_view texto;
    if (booster != nullptr) texto = core::byLanguage(rt(), booster->textoEs, booster->textoEn);
    canvas.setHAlign(platform::HAlign::Centre);
    core::textoColor(canvas, 320, top + 300, 2, texto, platform::kBlack, core::kYellow, 1);
    canvas.setHAlign(platform::HAlign::Left);
}

// Coin count -----------------------------------------------------------------------------------

void QcantidadCoins::onCreate() {
    setSprite("Qspr_cantidadCoins");
    showFrame(0);
    platform::IniStore& saves = rt().devices().saves;
    saves.open(progress::kSaveFile);
    cantidad = saves.readReal(progress::Coins::kSection, progress::Coins::kCantidad, 0);
    saves.close();
    gastado = 0;
}

void QcantidadCoins::onUpdate() {
    leave();
}

bool QcantidadCoins::spend(double precio) {
    if (approxLess(cantidad, precio)) return false;
    cantidad -= precio;
    gastado += precio;
    return true;
}

void QcantidadCoins::onRemove() {
    platform::IniStore& saves = rt().devices().saves;
    saves.open(progress::kSaveFile);
    const double enArchivo =
        saves.readReal(progress::Coins::kSection, progress::Coins::kCantidad, 0);
    saves.writeReal(progress::Coins::kSection, progress::Coins::kCantidad, enArchivo - gastado);
    saves.close();
}

void QBoosters::drawPart(platform::Canvas& canvas) {
    // Waiting for a tutorial: no dim over its page.
    if (tutorialBeforeBoosterMenu(rt())) return;
    // The menu is drawn through the camera; the dim covers the whole screen.
    const platform::ViewTransform view = canvas.view();
    const platform::Colour colour = canvas.colour();
    const double opacity = canvas.opacity();
    canvas.setView(platform::ViewTransform{});
    canvas.setColour(platform::kBlack);
    canvas.setOpacity(kDim);
    canvas.fillRect(0, 0, 640, 960);
    canvas.setColour(colour);
    canvas.setOpacity(opacity);
    canvas.setView(view);
    drawSelf(canvas);
}

void QcantidadCoins::drawPart(platform::Canvas& canvas) {
    drawSelf(canvas);
    canvas.setHAlign(platform::HAlign::Left);
    core::textoColor(canvas, x + 50, y + 10, 2, "x " + platform::formatNumber(cantidad), core::kYellow,
                     platform::kBlack, 1);
}

void QcantidadCoins::describe(platform::FieldSink& sink) const {
    sink.field("cantidad", cantidad);
    sink.field("gastado", gastado);
}

}  // namespace vorlen::match
