/*
 * Turns a swipe of the first touch into a slash that passes its damage flag to the gems it
 * overlaps. The tool object arms on a press and creates the slash once the finger has gone far
 * enough; the slash then charges its own cost and counts its frames until it removes itself. The
 * two share the scimitar count in the match state, which the tool checks and draws and the slash
 * lowers.
 */
#include "tools/scimitar.hpp"

#include <cmath>

#include "core/gema.hpp"
#include "core/match_state.hpp"
#include "core/parametros.hpp"
#include "core/present/sound.hpp"
#include "core/present/text.hpp"
#include "platform/canvas.hpp"
#include "platform/exact_math.hpp"
#include "platform/numbers.hpp"
#include "platform/runtime.hpp"
#include "platform/type_registry.hpp"

namespace vorlen::tools {

using platform::approxEqual;

void QScimitar::onCreate() {
    x = 512;
    y = 832;
    setSprite("Qspr_scimitar");
    frameSpeed = 0;
    // Creating the tool wipes the count, so scimitars have to be granted after this.
    core::matchState(rt()).cantScimitar = 0;
    tapped = 0;
    posXini = posYini = 0;
}

void QScimitar::onUpdate() {
    platform::Runtime& r = rt();
    if (core::matchState(r).cantScimitar <= 0) return;
    const platform::TouchState& finger = r.touch(0);
    if (finger.pressed) {
        if (!approxEqual(tapped, 1)) {
            tapped = 1;
            posXini = finger.x;
            posYini = finger.y;
        }
    } else if (finger.held) {
        // Per axis and strict: more than 128 px across, or up or down.
        const bool beyond = finger.x - posXini > 128 || finger.y - posYini > 128 ||
                            posXini - finger.x > 128 || posYini - finger.y > 128;
        // Exactly 128 px is not enough, even on both axes at once. While an earlier slash exists
        // the swipe stays armed and can fire later in the same hold.
        if (approxEqual(tapped, 1) && beyond && !r.exists<QfiloScimitar>()) {
            // From (300, 500) to (300, 360) the angle is atan2(140, 0), 90 degrees: straight up.
            auto& slash = r.create<QfiloScimitar>(posXini, posYini);
            // Counter-clockwise from the x axis with the screen's y axis pointing down.
            slash.rotation =
                platform::exactAtan2(posYini - finger.y, finger.x - posXini) * 180.0 / M_PI;
            // Disarmed until the next press, so one hold gives at most one slash.
            tapped = 0;
            posXini = posYini = 0;
        }
    } else if (approxEqual(tapped, 1)) {
        tapped = 0;
        posXini = posYini = 0;
    }
}

void QScimitar::onDraw(platform::Canvas& canvas) {
    drawSelf(canvas);
    canvas.setHAlign(platform::HAlign::Centre);
    // Yellow with a black rim on the badge's dark slip, as the game's other counts.
    core::textoColor(canvas, x + kCountX, y + kCountY, 1, core::matchState(rt()).cantScimitar, core::kYellow,
                     {0, 0, 0}, 1);
    canvas.setHAlign(platform::HAlign::Left);
}

void QScimitar::describe(platform::FieldSink& sink) const {
    sink.field("tapped", tapped);
    sink.field("posXini", posXini);
    sink.field("posYini", posYini);
}

void QfiloScimitar::onCreate() {
    setSprite("Qspr_filoScimitar");
    frameSpeed = 0;
    contador = 0;
    hazDanyo = 1;
    core::MatchState& s = core::matchState(rt());
    // Paid on creation, hit or miss; only QScimitar::onUpdate checks that a scimitar is held.
    s.explosiones -= 1;
    s.cantScimitar -= 1;
    // A slash that hits nothing opens no move to close.
    core::requestEndChecks(rt());
    core::sonido(rt(), core::kCueSlash);
    collideWith<core::Qgema>();
}

void QfiloScimitar::onCollision(platform::Object& other) {
    // The unchecked cast relies on collideWith naming Qgema alone.
    static_cast<core::Qgema&>(other).golpeFilo(hazDanyo);
}

void QfiloScimitar::onEndUpdate() {
    contador += 1;
    if (platform::approxGreater(contador, 0)) {
        hazDanyo = 0;
        rt().debugLine("CAMBIANDO HAZ DANYO: " + platform::formatNumber(hazDanyo));
    }
    // The sixth call brings contador to 6 and ends the slash.
    if (platform::approxGreater(contador, 5)) remove();
}

void QfiloScimitar::describe(platform::FieldSink& sink) const {
    sink.field("contador", contador);
    sink.field("hazDanyo", hazDanyo);
}

}  // namespace vorlen::tools
