/*
 * Runs two launchers that count down in onUpdate, one by updates and one by the match's
 * explosiones, and create a ray through the shared fire(). The ray registers for collisions with
 * core::Qgema when created and passes hazDanyo to each one it touches. It sets hazDanyo to 0 at
 * its first onEndUpdate and then stays a few updates more as a mere picture.
 */
#include "tools/ray_launchers.hpp"

#include "core/gema.hpp"
#include "core/match_state.hpp"
#include "core/parametros.hpp"
#include "core/ports.hpp"
#include "core/present/smoke.hpp"
#include "core/present/sound.hpp"
#include "core/present/text.hpp"
#include "platform/canvas.hpp"
#include "platform/numbers.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"

namespace vorlen::tools {

using platform::approxEqual;

namespace {

void fire(platform::Object& launcher) {
    platform::Runtime& rt = launcher.rt();
    auto& ray = rt.create<QrayoMuerte>(launcher.x + 62, launcher.y + 62);
    ray.rotation = rt.devices().random.uniform(-30, 30);
}

// tiempo is passed in because the launchers share no base class that has it. The alignment goes
// back to Left for whatever draws next.
void drawCountdown(platform::Object& launcher, platform::Canvas& canvas, double tiempo) {
    launcher.drawSelf(canvas);
    canvas.setHAlign(platform::HAlign::Centre);
    core::textoColor(canvas, launcher.x + 64, launcher.y + 62, 1, tiempo, {255, 0, 0}, {255, 0, 0}, 3);
    canvas.setHAlign(platform::HAlign::Left);
}

}  // namespace

void QlanzaRayos::onCreate() {
    setSprite("Qspr_lanzaRayos");
    frameSpeed = 0.2;
    maxTiempo = 30;
    tiempo = 30;
    contador = -1;
}

void QlanzaRayos::onUpdate() {
    platform::Runtime& r = rt();
    if (core::matchPort(r).panelExists(r, core::ModePanelKind::Percentage) &&
        core::matchState(r).porcentaje <= 30) {
        // contador now times the smoke, a puff every third update; the return below skips the
        // countdown, so no ray is fired.
        tiempo = 0;
        contador += 1;
        if (platform::approxGreaterEq(contador, 3)) {
            contador = 0;
            core::smokePuff(r, x + 64, y + 60);
        }
        return;
    }
    // -1 marks the start of a round, at creation and after a ray; the count is filled here.
    if (approxEqual(contador, -1)) tiempo = maxTiempo;
    contador += 1;
    // One step of tiempo takes 21 updates, and 31 steps bring it from 30 to below 0; with the
    // update that leaves -1, a ray comes every 652 updates.
    if (platform::approxGreater(contador, 20)) {
        tiempo -= 1;
        if (platform::approxLess(tiempo, 0)) {
            fire(*this);
            tiempo = 0;
            contador = -1;
        } else {
            contador = 0;
        }
    }
}

void QlanzaRayos::onDraw(platform::Canvas& canvas) { drawCountdown(*this, canvas, tiempo); }

void QlanzaRayos::describe(platform::FieldSink& sink) const {
    sink.field("maxTiempo", maxTiempo);
    sink.field("tiempo", tiempo);
    sink.field("contador", contador);
}

void QlanzaRayosExplo::onCreate() {
    setSprite("Qspr_lanzaRayosExplo");
    frameSpeed = 0.2;
    maxTiempo = 20;
    tiempo = 20;
    explo = core::matchState(rt()).explosiones;
}

void QlanzaRayosExplo::onUpdate() {
    const double explosiones = core::matchState(rt()).explosiones;
    // Moves spent count one an update; moves given back are taken as the new mark.
    if (platform::approxLess(explosiones, explo)) {
        // If explosiones falls from 10 to 7, explo follows over three updates and tiempo loses 3;
        // a rise from 10 to 12 only moves explo.
        explo -= 1;
        tiempo -= 1;
    } else if (platform::approxGreater(explosiones, explo)) {
        explo = explosiones;
    }
    if (platform::approxLessEq(tiempo, 0)) {
        fire(*this);
        tiempo = maxTiempo;
    }
}

void QlanzaRayosExplo::onDraw(platform::Canvas& canvas) { drawCountdown(*this, canvas, tiempo); }

void QlanzaRayosExplo::describe(platform::FieldSink& sink) const {
    sink.field("maxTiempo", maxTiempo);
    sink.field("tiempo", tiempo);
    sink.field("explo", explo);
}

void QrayoMuerte::onCreate() {
    setSprite("Qspr_rayoMuerte");
    frameSpeed = 0;
    contador = 0;
    hazDanyo = 1;
    core::sonido(rt(), core::kCueDeathRay);
    // Its removals have no reward and open no move, yet may take the last group away.
    core::requestEndChecks(rt());
    collideWith<core::Qgema>();
}

void QrayoMuerte::onCollision(platform::Object& other) {
    // The cast holds because onCreate registers for core::Qgema alone.
    static_cast<core::Qgema&>(other).golpeRayo(hazDanyo);
}

void QrayoMuerte::onEndUpdate() {
    contador += 1;
    hazDanyo = 0;
    rt().debugLine("CAMBIANDO HAZ DANYO: " + platform::formatNumber(hazDanyo));
    // The ray goes at its sixth onEndUpdate.
    if (platform::approxGreater(contador, 5)) remove();
}

void QrayoMuerte::describe(platform::FieldSink& sink) const {
    sink.field("contador", contador);
    sink.field("hazDanyo", hazDanyo);
}

}  // namespace vorlen::tools
