#include "match/mode_panels.hpp"

#include "core/board_kind.hpp"
#include "core/match_state.hpp"
#include "core/points_log.hpp"
#include "core/present/language_rule.hpp"
#include "core/present/text.hpp"
#include "match/end_screens.hpp"
#include "match/hud.hpp"
#include "platform/canvas.hpp"
#include "platform/ini_file.hpp"
#include "platform/numbers.hpp"
#include "platform/runtime.hpp"
#include "progress/save_file.hpp"

namespace vorlen::match {

using progress::Partida;

// Runs after the settings applier, so the mode's values replace its defaults.
void ModePanel::onCreate() {
    setSprite(spriteName());
    platform::IniStore& saves = rt().devices().saves;
    saves.open(progress::kSaveFile);
    const int numTipo =
        platform::nearestInt(saves.readReal(Partida::kSection, Partida::kNumTipo, 0));
    saves.close();
    storeAmount(numTipo);
    core::gestionarImagenIdioma(*this);
}

void ModePanel::onDrawScreen(platform::Canvas& canvas) {
    drawSelf(canvas);
    canvas.setHAlign(platform::HAlign::Left);
    core::textoColor(canvas, x + kValueX, y + kValueY, 1, valor(), core::kYellow, platform::kBlack, 1);
}

bool ModePanel::setField(std::string_view name, const platform::Value& value) {
    if (name != "explosiones" || !std::holds_alternative<double>(value)) return false;
    core::matchState(rt()).explosiones = platform::nearestInt(std::get<double>(value));
    return true;
}

// Moves ---------------------------------------------------------------------------------------

void MovesPanelBase::storeAmount(int numTipo) {
    core::matchState(rt()).explosiones = numTipo;
}

std::string MovesPanelBase::valor() const {
    return platform::formatNumber(core::matchState(rt()).explosiones);
}

// Timers --------------------------------------------------------------------------------------

void TimePanelBase::storeAmount(int numTipo) {
    core::matchState(rt()).globalTiempo = numTipo;
    contador = 0;
}

std::string TimePanelBase::valor() const {
    return platform::formatNumber(core::matchState(rt()).globalTiempo);
}

// The clock stands while the match is paused (booster menu, tutorial, end screen). The count
// is tested only as a second is taken away, and only for exactly 0: seconds gained by a
// survivor move show at once, and a board that started at 0 counts below it and never ends
// by time.
void TimePanelBase::onUpdate() {
    core::MatchState& m = core::matchState(rt());
    if (m.pausa) return;
    contador += 1;
    if (platform::approxLess(contador, platform::Runtime::kFramesPerSecond)) return;
    contador = 0;
    m.globalTiempo -= 1;
    if (m.globalTiempo == 0) finishSupplies();
}

void TimePanelBase::describe(platform::FieldSink& sink) const {
    sink.field("contador", contador);
}

// Only the first competition is played against the plain clock; any other scene, even one
// whose name merely contains the word, ends as a campaign board.
void Qtiempo::finishSupplies() {
    requestEndScreen(
        rt(), rt().sceneName() == "Competicion1" ? core::EndScreenKind::Competition : core::EndScreenKind::Campaign);
}

void QtiempoSurvivor::finishSupplies() {
    requestEndScreen(rt(),
                    core::isCompetition(rt()) ? core::EndScreenKind::Competition : core::EndScreenKind::Campaign);
}

// Percentage ----------------------------------------------------------------------------------

void QpanelPorcentaje::storeAmount(int numTipo) {
    core::MatchState& m = core::matchState(rt());
    m.numPiezas = numTipo;
    m.porcentaje = core::kFullStock;
    m.cobrarPorcentaje = false;
    m.totalPiezas = m.numPiezas;
}

// Paused or not, the bonus for draining the stock to 5 % is paid once.
void QpanelPorcentaje::onUpdate() {
    core::MatchState& m = core::matchState(rt());
    if (m.porcentaje > 5 || m.cobrarPorcentaje) return;
    m.cobrarPorcentaje = true;
    m.puntos += kBonus;
    core::notePoints(rt(), core::PointsCause::StockBonus, kBonus);
    targetBarRule(rt());
    createFloatingText(rt(), x + 230, y + 100,
                       std::string("+").append(platform::formatNumber(kBonus)), core::kYellow);
}

std::string QpanelPorcentaje::valor() const {
    return std::string(" ")
        .append(platform::formatNumber(core::matchState(rt()).porcentaje))
        .append("%");
}

// Supplies ------------------------------------------------------------------------------------

void QpanelSuministros::storeAmount(int numTipo) {
    core::matchState(rt()).suministros = numTipo;
}

std::string QpanelSuministros::valor() const {
    return platform::formatNumber(core::matchState(rt()).suministros);
}

std::string_view modePanelImage(core::GameMode tipoJuego) {
    static constexpr std::string_view kPanelImages[6] = {
        "Qspr_panelExplosiones",         "Qspr_panelTiempo",
        "Qspr_panelPorcentaje",          "Qspr_panelSuministros",
        "Qspr_panelExplosionesSurvivor", "Qspr_panelTiempoSurvivor"};
    const int mode = static_cast<int>(tipoJuego);
    return mode >= 0 && mode < 6 ? kPanelImages[mode] : std::string_view{};
}

}  // namespace vorlen::match
