#include "match/restart_exit.hpp"

#include "core/present/language_rule.hpp"
#include "core/present/sound.hpp"
#include "match/end_screens.hpp"
#include "match/hud.hpp"
#include "platform/runtime.hpp"

namespace vorlen::match {

void Qrestart::onCreate() {
    setSprite("Qspr_restart");
    showFrame(0);
}

// A jingle of the end screen would otherwise play on over the new board.
void Qrestart::onTap() {
    if (boosterMenuExists(rt())) return;
    core::stopJingles(rt());
    rt().restartScene();
}

void QexitDesafio::onCreate() {
    setSprite("Qspr_exitDesafio");
    core::gestionarImagenIdioma(*this);
}

void QexitDesafio::onTap() {
    if (boosterMenuExists(rt())) return;
    core::stopJingles(rt());
    requestEndScreen(rt(), core::EndScreenKind::Challenge);
}

}  // namespace vorlen::match
