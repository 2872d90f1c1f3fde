#include "match/rating.hpp"

#include "core/match_state.hpp"
#include "core/present/language_rule.hpp"
#include "core/present/text.hpp"
#include "match/end_screens.hpp"
#include "platform/canvas.hpp"
#include "platform/ini_file.hpp"
#include "platform/numbers.hpp"
#include "platform/runtime.hpp"
#include "platform/sprites.hpp"
#include "progress/save_file.hpp"

namespace vorlen::match {

int starsForScore(double puntos, double objetivoPuntos) {
    // The higher mark is tested first, since a score that reaches the target also reaches its
    // half. With a target of 1000, 1000 gives 2, 500 gives 1 and 499 gives 0.
    if (platform::approxGreaterEq(puntos, objetivoPuntos)) return 2;
    if (platform::approxGreaterEq(puntos, objetivoPuntos / 2)) return 1;
    return 0;
}

// Stars, coins, the next board's unlock and the experience, between one open and one close.
// Stars and coins only when the rating beats the stored best; the unlock and the experience
// on every rating of at least one star.
void QvaloracionPartida::onCreate() {
    screenSpace = true;
    setSprite(core::isSpanish(rt()) ? "Qspr_valoracion" : "Qspr_valoracionEn");
    scaleX = scaleY = kInitialScale;
    const core::MatchState& m = core::matchState(rt());
    estrellas = starsForScore(m.puntos, m.objetivoPuntos);
    showFrame(static_cast<int>(estrellas));

    using namespace progress;
    platform::IniStore& saves = rt().devices().saves;
    const std::string& escena = rt().sceneName();
    saves.open(kSaveFile);
    // Read before the write below, so the field keeps the earlier best.
    estrellas2 = saves.readReal(Estrellas::kSection, escena, 0);
    if (platform::approxGreater(estrellas, estrellas2)) {
        saves.writeReal(Estrellas::kSection, escena, estrellas);
        const double coins = saves.readReal(Coins::kSection, Coins::kCantidad, 0);
        // The reward is paid in full, not as a difference: one star first and two stars later
        // bring 2 + 5 = 7 coins. Without a new best it stays 0, which also hides the coin line.
        coinsEarned_ = estrellas == 2 ? kCoinsForTwoStars : kCoinsForOneStar;
        saves.writeReal(Coins::kSection, Coins::kCantidad, coins + coinsEarned_);
    }
    if (estrellas > 0) {
        saves.writeReal(Desbloqueos::kSection, Desbloqueos::key(m.numNivel + 1), 1);
        const double exp = saves.readReal(Experiencia::kSection, Experiencia::kExp, 0);
        saves.writeReal(Experiencia::kSection, Experiencia::kExp, exp + m.puntos);
    }
    saves.close();
}

void QvaloracionPartida::onUpdate() {
    // A press released within its own frame (a quick click, a touchpad tap) is never seen
    // held, yet it is a touch all the same.
    auto touching = [](const platform::TouchState& t) { return t.held || t.pressed; };
    const bool tocada = touching(rt().touch(0)) || touching(rt().touch(1));
    if (tocada && platform::approxLessEq(scaleX, 1)) {
        // No star: the board again; otherwise back to the world map.
        if (estrellas == 0)
            rt().restartScene();
        else
            rt().gotoScene("mapaMundi1");
        return;
    }
    if (platform::approxGreater(scaleX, 1)) {
        scaleX -= kScaleStep;
        scaleY -= kScaleStep;
    }
}

void QvaloracionPartida::onDrawScreen(platform::Canvas& canvas) {
    drawSelf(canvas);
    if (platform::approxGreater(scaleX, 1)) return;
    if (coinsEarned_ > 0) {
        const int coin = rt().devices().sprites.find("Qspr_coin");
        canvas.setHAlign(platform::HAlign::Left);
        if (coin >= 0) {
            platform::SpriteDraw d;
            d.sprite = coin;
            d.scaleX = d.scaleY = 0.5;
            d.x = x - 44;
            d.y = y + kCoinsY - 12;
            canvas.drawSprite(d);
        }
        core::textoColor(canvas, x - 8, y + kCoinsY - 10, 2,
                         std::string("+").append(platform::formatNumber(coinsEarned_)), {255, 222, 90},
                         platform::kBlack, 0);
    }
    drawTapLine(rt(), canvas, x, y + kTapLineY,
                estrellas == 0 ? "Toca para repetir" : "Toca para seguir",
                estrellas == 0 ? "Tap to retry" : "Tap to continue");
}

void QvaloracionPartida::describe(platform::FieldSink& sink) const {
    sink.field("estrellas", estrellas);
    sink.field("estrellas2", estrellas2);
}

}  // namespace vorlen::match
