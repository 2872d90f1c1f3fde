#include "match/restart_exit.hpp"

#include "core/present/language.hpp"
#include "core/present/sound.hpp"
#include "match/fin_partida.hpp"
#include "match/hud.hpp"
#include "platform/runtime.hpp"

namespace vorlen::match {

void Qrestart::onCreate() {
    setSprite("Qspr_restart");
    showFrame(0);
}

// A jingle of the end screen would otherwise play on over the new board.
void Qrestart::onTap() {
    if (existeMenuBoosters(rt())) return;
    core::pararJingles(rt());
    rt().restartScene();
}

void QexitDesafio::onCreate() {
    setSprite("Qspr_exitDesafio");
    core::gestionarImagenIdioma(*this);
}

void QexitDesafio::onTap() {
    if (existeMenuBoosters(rt())) return;
    core::pararJingles(rt());
    abrirFinPartida(rt(), FinPartida::Desafio);
}

}  // namespace vorlen::match
