#include "menus/title_screen.hpp"

#include <algorithm>

#include "core/present/language_rule.hpp"
#include "core/present/sound.hpp"
#include "menus/menu_scenes.hpp"
#include "menus/sound_settings.hpp"
#include "platform/config.hpp"
#include "platform/game_services.hpp"
#include "platform/random.hpp"
#include "platform/sprites.hpp"
#include "platform/type_registry.hpp"
#include "platform/web.hpp"
#include "progress/save_file.hpp"

namespace vorlen::menus {

namespace {

// A frame of the object's picture, every frame equally likely.
int randomFrame(platform::Object& o) {
    const platform::SpriteInfo* info = o.spriteInfo();
    const int frames = info != nullptr ? std::max(1, info->frames) : 1;
    return std::min(frames - 1, static_cast<int>(o.rt().devices().random.uniform(0, frames)));
}

}  // namespace

void Qcampa::onCreate() {
    MenuButton::onCreate();
    offerServices(kInicioServicesX, kInicioServicesY);
}

void Qcompeticion::onKey(platform::Key key) {
    // With the sound settings open, the back key closes them instead.
    if (key == platform::Key::Back && !menuHeld(rt())) rt().endGame();
}

void QbotonAyuda::onKey(platform::Key key) {
    if (key != platform::Key::Back || menuHeld(rt())) return;
    const std::string& escena = rt().sceneName();
    if (escena == "roomGranadas" || escena == "roomScimitar") rt().gotoScene("roomAyuda");
}

void Qvotanos::onCreate() {
    setSprite("Qspr_votanos");
    core::gestionarImagenIdioma(*this);
}

void Qvotanos::onTap() {
    if (menuHeld(rt())) return;
    // The rating page is the phone platform's store: without its services there is none.
    if (!rt().devices().services.available()) {
        showNotAvailable(*this);
        return;
    }
    rt().devices().web.open(rt().devices().config.ratePageUrl);
}

// Decorations --------------------------------------------------------------------------------

void QgemaInicio::onCreate() {
    setSprite("Qspr_gemaMenu");
    frameSpeed = 0;
    vel = rt().devices().random.uniform(0.5, 3);
    frame = randomFrame(*this);
    opacity = 0.65;
}

void QgemaInicio::onUpdate() {
    rotation += vel;
}

void QgemaInicio::describe(platform::FieldSink& sink) const {
    sink.field("vel", vel);
}

void Qpersonaje::onCreate() {
    setSprite("Qspr_personaje");
    frameSpeed = 0;
    frame = randomFrame(*this);
}

// The menu gem's picture has its origin at its centre, so the gem turns about its centre.
void QgemaIntro::onCreate() {
    setSprite("Qspr_gemaMenu");
    frameSpeed = 0;
    gravedad = 0;
}

void QgemaIntro::onUpdate() {
    gravedad = std::min(gravedad + 0.4, 16.0);
    y += gravedad;
    if (y > kGemaIntroFloorY) y -= gravedad;
    // Both arrows held cancel out: the gem stays in place and unturned.
    if (rt().keyHeld(platform::Key::Right)) {
        x += 8;
        rotation -= 10;
    }
    if (rt().keyHeld(platform::Key::Left)) {
        x -= 8;
        rotation += 10;
    }
}

void QgemaIntro::onKey(platform::Key key) {
    if (key == platform::Key::Space) gravedad = -16;
}

void QgemaIntro::describe(platform::FieldSink& sink) const {
    sink.field("gravedad", gravedad);
}

// The scene ----------------------------------------------------------------------------------

void startTitle(platform::Runtime& rt) {
    core::gestionSonido(rt);
    rt.devices().random.reseedFromClock();
    core::startMusic(rt, core::kMusicIntro);
    progress::giveOneTimeCoinGift(rt.devices().saves);
}

void defineTitle(platform::SceneDefinition& scene) {
    scene.background = "Qspr_fondoInicio";
    auto add = [&](const char* type, double x, double y,
                   std::function<void(platform::Object&)> init = {}) {
        scene.objects.push_back({type, x, y, {}, std::move(init), "Inicio"});
    };
    // Half-seen gems turning behind the menu.
    const double gemas[][2] = {{64, 292},  {586, 318}, {600, 470}, {52, 756},
                               {592, 742}, {572, 916}, {66, 912}};
    for (const auto& g : gemas)
        add("QgemaInicio", g[0], g[1], [](platform::Object& o) { o.scaleX = o.scaleY = 1.25; });
    add("Qcampa", 130, 256);
    add("Qcompeticion", 150, 370);
    add("QbotonDesafio", 150, 458);
    // The character and the gem play on the shelf between the two groups of buttons.
    add("Qpersonaje", 26, 470);
    add("QgemaIntro", 552, kGemaIntroFloorY, [](platform::Object& o) { o.frame = 2; });
    add("Qclasificacion", 150, 684);
    add("QbotonAyuda", 150, 774);
    add("QcreditosBoton", 324, 774);
    add("Qvotanos", 220, 862);
    add("QbotonAjustes", kGearX, kGearY);
    // Last, so that it covers everything above.
    add("QtransicionDerecha", 0, 0);
    scene.onStart = startTitle;
}

}  // namespace vorlen::menus
