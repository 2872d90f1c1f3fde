#include "menus/navigation.hpp"

#include <algorithm>

#include "core/present/language_rule.hpp"
#include "core/present/sound.hpp"
#include "core/present/text.hpp"
#include "menus/menu_scenes.hpp"
#include "menus/player_name.hpp"
#include "menus/sound_settings.hpp"
#include "menus/title_screen.hpp"
#include "platform/game_services.hpp"
#include "platform/type_registry.hpp"

namespace vorlen::menus {

std::function<void(platform::Runtime&)> menuMusic(int track) {
    return [track](platform::Runtime& rt) {
        core::gestionSonido(rt);
        core::startMusic(rt, track);
    };
}

void backgroundForLanguage(platform::Runtime& rt, std::string_view fondoIngles) {
    if (!core::isSpanish(rt)) rt.setBackground(fondoIngles);
}

std::function<void(platform::Runtime&)> menuStart(int track, std::string fondoIngles) {
    return [track, fondoIngles](platform::Runtime& rt) {
        menuMusic(track)(rt);
        backgroundForLanguage(rt, fondoIngles);
    };
}

// Wipes -------------------------------------------------------------------------------------

void Wipe::onCreate() {
    setSprite("Qspr_transicion");
    scaleX = 10;
    x = 0;
    const std::string& escena = rt().sceneName();
    showFrame(escena == "Inicio" || escena == "Creditos" ? 1 : escena == "mapaMundi1" ? 2 : 0);
}

void QtransicionDerecha::onUpdate() {
    x += kWipePixelsPerFrame;
    if (x > platform::Runtime::kScreenWidth) remove();
}

void QtransicionIzquierda::onUpdate() {
    x -= kWipePixelsPerFrame;
    if (x < -platform::Runtime::kScreenWidth) remove();
}

bool wipeRunning(platform::Runtime& rt) {
    return rt.exists<Wipe>();
}

// Buttons ------------------------------------------------------------------------------------

bool menuHeld(platform::Runtime& rt) {
    return settingsOpen(rt) || nameOpen(rt);
}

void MenuButton::onCreate() {
    setSprite(sprite_);
    if (frameFijo_ >= 0)
        showFrame(frameFijo_);
    else
        core::gestionarImagenIdioma(*this);
}

bool MenuButton::setField(std::string_view name, const platform::Value& value) {
    if (name != "pantalla" || !std::holds_alternative<double>(value)) return false;
    screenSpace = std::get<double>(value) != 0;
    return true;
}

void MenuButton::onTap() {
    if (wipeRunning(rt()) || menuHeld(rt())) return;
    core::sonido(rt(), core::kCueStart);
    rt().gotoScene(escena_);
}

void MenuButton::offerServices(double px, double py) {
    if (!rt().devices().services.signedIn()) rt().create<QplayServices>(px, py);
}

void MenuButton::offerServicesOnRanking() {
    if (rt().sceneName() != "RoomPuntos") return;
    offerServices(kRoomPuntosServicesX, kRoomPuntosServicesY);
    if (rt().devices().services.signedIn()) offerNameButton(rt());
}

void QvolverMenu::onCreate() {
    MenuButton::onCreate();
    offerServicesOnRanking();
}

void QvolverMenu::onKey(platform::Key key) {
    if (key != platform::Key::Back || menuHeld(rt())) return;
    // Where the competitions button stands the back key ends the game, whichever of the two
    // was created first.
    if (rt().exists<Qcompeticion>()) return;
    // The world map and the competition selection go home too, as the challenge selection
    // does: a back key that does nothing there would trap a player on a phone.
    const std::string& escena = rt().sceneName();
    if (escena == "Creditos" || escena == "RoomPuntos" || escena == "roomAyuda" ||
        escena == "mapaMundi1" || escena == "RoomCompeticion")
        rt().gotoScene("Inicio");
}

void QplayServices::onCreate() {
    setSprite("Qspr_playServices");
    core::gestionarImagenIdioma(*this);
}

void QplayServices::onUpdate() {
    if (!rt().devices().services.signedIn()) return;
    // A sign-in that has just gone through asks the player for a name; on the ranking screen
    // the name button takes the sign-in button's place.
    if (rt().sceneName() == "RoomPuntos") offerNameButton(rt());
    offerNameChoice(rt());
    remove();
}

void QplayServices::onTap() {
    if (menuHeld(rt())) return;
    platform::GameServices& services = rt().devices().services;
    if (!services.available()) {
        showNotAvailable(*this);
        return;
    }
    if (!services.signedIn()) services.signIn();
}

// The notice ----------------------------------------------------------------------------------

void QavisoNoDisponible::onCreate() {
    screenSpace = true;
    // Over the settings pop-up's layer and every menu button.
    screenLayer = 30;
}

void QavisoNoDisponible::onUpdate() {
    vida += 1;
    if (vida >= kNoticeFrames) remove();
}

void QavisoNoDisponible::onDrawScreen(platform::Canvas& canvas) {
    const double opacity = canvas.opacity();
    // Fully there for its first half, then fading out.
    const double half = kNoticeFrames / 2;
    canvas.setOpacity(opacity * (vida < half ? 1 : (kNoticeFrames - vida) / half));
    // A slip of the menu's purple with a gold edge, so the words read over any button.
    const double top = y - kNoticeRisePixels * vida / kNoticeFrames;
    canvas.setColour(kMenuGold);
    canvas.fillRect(x - kNoticeHalfWidth, top - 6, x + kNoticeHalfWidth, top + 36);
    canvas.setColour(kMenuPurple);
    canvas.fillRect(x - kNoticeHalfWidth + 2, top - 4, x + kNoticeHalfWidth - 2, top + 34);
    canvas.setColour(platform::kWhite);
    canvas.setHAlign(platform::HAlign::Centre);
    core::textoColor(canvas, x, top, 2, core::byLanguage(rt(), "No disponible", "Not available"),
                     kMenuPaleGold, kMenuInk, 1);
    canvas.setHAlign(platform::HAlign::Left);
    canvas.setOpacity(opacity);
}

void QavisoNoDisponible::describe(platform::FieldSink& sink) const {
    sink.field("vida", vida);
}

void showNotAvailable(platform::Object& button) {
    platform::Runtime& rt = button.rt();
    for (QavisoNoDisponible* earlier : rt.all<QavisoNoDisponible>()) earlier->remove();
    platform::Box b;
    double cx = button.x, top = button.y;
    if (button.box(b)) {
        cx = (b.left + b.right) / 2;
        top = b.top;
    }
    if (!button.screenSpace) {
        const platform::Camera& c = rt.camera();
        cx = (cx - c.x) * c.scale();
        top = (top - c.y) * c.scale();
    }
    // The line stands above the button, kept on the screen.
    constexpr double kLineHeight = 40;
    rt.create<QavisoNoDisponible>(
        std::clamp(cx, kNoticeHalfWidth, platform::Runtime::kScreenWidth - kNoticeHalfWidth),
        std::max(top - kLineHeight, kNoticeRisePixels));
}

}  // namespace vorlen::menus
