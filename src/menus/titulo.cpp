/*
 * Shows the title as a floating logo with a pulsing line of text and the version below it, and
 * sets up the scene that holds it. One frame counter, advanced in onUpdate, drives both the float
 * and the pulse.
 */
#include "menus/titulo.hpp"

#include "core/present/sound.hpp"
#include "menus/escenas.hpp"
#include "progress/save_file.hpp"

#include <cmath>

#include "core/present/language.hpp"
#include "core/present/text.hpp"
#include "platform/canvas.hpp"
#include "platform/runtime.hpp"

namespace vorlen::menus {

void Qtitulo::onCreate() {
    setSprite("Qspr_titulo");
    frameSpeed = 0;
}

void Qtitulo::onUpdate() {
    tiempo += 1;
    // A slow float of the logo.
    y = 330 + 6 * std::sin(tiempo / 20.0);
}

void Qtitulo::onDrawScreen(platform::Canvas& canvas) {
    canvas.setHAlign(platform::HAlign::Centre);
    // Swings between 0.2 and 1, so the line never vanishes; one pulse takes about 75 frames.
    const double pulse = 0.6 + 0.4 * std::sin(tiempo / 12.0);
    canvas.setOpacity(pulse);
    core::textoColor(canvas, 320, 640, 2,
                     core::textoIdioma(rt(), "Pronto: el mapa del mundo", "Coming soon: the world map"),
                     platform::Colour{255, 236, 170}, platform::Colour{60, 20, 80}, 1);
    canvas.setOpacity(1);
    core::textoColor(canvas, 320, 900, 1, "v" VORLEN_VERSION, platform::Colour{220, 220, 240},
                     platform::Colour{30, 20, 60}, 3);
    canvas.setHAlign(platform::HAlign::Left);
}

void Qtitulo::onKey(platform::Key key) {
    if (key == platform::Key::Back) rt().endGame();
}

void Qtitulo::describe(platform::FieldSink& sink) const { sink.field("tiempo", tiempo); }

// The scene asks for the object by the name Qtitulo, so the type has to be registered under it.
void registrarTitulo(platform::TypeRegistry& types) { types.add<Qtitulo>(); }

// The title scene: its music, then the one-time coin gift at every start.
void definirInicio(platform::SceneDefinition& scene) {
    scene.background = "Qspr_fondoInicio";
    scene.objects.push_back({"Qtitulo", 320, 330, {}, {}, "Inicio"});
    scene.onStart = [](platform::Runtime& rt) {
        // musicaDeMenu returns a start step, which is called at once here because onStart has the
        // coin gift to do as well.
        musicaDeMenu(core::kMusicIntro)(rt);
        progress::giveOneTimeCoinGift(rt.devices().saves);
    };
}

}  // namespace vorlen::menus
