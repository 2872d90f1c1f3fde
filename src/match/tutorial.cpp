#include "match/tutorial.hpp"

#include <variant>

#include "core/match_state.hpp"
#include "core/present/language_rule.hpp"
#include "match/hud.hpp"
#include "match/limite_survivor.hpp"
#include "platform/canvas.hpp"
#include "platform/ini_file.hpp"
#include "platform/numbers.hpp"
#include "progress/save_file.hpp"

namespace vorlen::match {

namespace {
// The veil covers the board and the strip under it; the HUD above stays clear, so a page can
// point at the panel it talks about.
constexpr double kVeilTop = 176;
constexpr double kVeilOpacity = 0.6;
}  // namespace

void TutorialPages::begin() {
    fase = 0;
    contador = 0;
    core::matchState(rt()).pausa = true;
    platform::IniStore& saves = rt().devices().saves;
    saves.open(progress::kSaveFile);
    const double read = saves.readReal(progress::Tutoriales::kSection, rt().sceneName(), 0);
    saves.close();
    firstReading = platform::approxEqual(read, 0);
}

bool TutorialPages::waitsForMenu() const {
    return !firstReading && boosterMenuExists(rt());
}

bool tutorialBeforeBoosterMenu(const platform::Runtime& rt) {
    for (const TutorialPages* t : rt.all<TutorialPages>())
        if (t->firstReading) return true;
    return false;
}

// Paused or not: the time spent in the booster menu counts towards the first page's wait.
void TutorialPages::onUpdate() {
    if (platform::approxLess(contador, ceiling())) contador += 1;
}

void TutorialPages::onPress(int touch) {
    (void)touch;
    // The counter is not reset by an ignored touch.
    if (waitsForMenu()) return;
    if (platform::approxLess(contador, ceiling())) return;
    contador = 0;
    showFrame(static_cast<int>(frame) + 1);
    fase += 1;
    if (platform::approxGreaterEq(fase, pages())) {
        platform::IniStore& saves = rt().devices().saves;
        saves.open(progress::kSaveFile);
        saves.writeReal(progress::Tutoriales::kSection, rt().sceneName(), 1);
        saves.close();
        // A menu still to come sets the pause and releases it as it leaves.
        if (!boosterMenuExists(rt())) core::matchState(rt()).pausa = false;
        remove();
    }
}

void TutorialPages::onDraw(platform::Canvas& canvas) {
    if (waitsForMenu()) return;
    const platform::Colour colour = canvas.colour();
    const double opacity = canvas.opacity();
    canvas.setColour(platform::kBlack);
    canvas.setOpacity(kVeilOpacity);
    canvas.fillRect(0, kVeilTop, platform::Runtime::kScreenWidth,
                    platform::Runtime::kScreenHeight);
    canvas.setColour(colour);
    canvas.setOpacity(opacity);
    drawSelf(canvas);
}

void TutorialPages::describe(platform::FieldSink& sink) const {
    sink.field("fase", fase);
    sink.field("contador", contador);
}

bool TutorialPages::setField(std::string_view name, const platform::Value& value) {
    if (name != "sprite" || !std::holds_alternative<std::string>(value)) return false;
    setSprite(std::get<std::string>(value));
    return true;
}

void Qtutorial1::onCreate() {
    begin();
    setSprite(core::isSpanish(rt()) ? "Qspr_Tutorial1" : "Qspr_Tutorial1En");
    showFrame(0);
}

void Qtutorial2::onCreate() {
    begin();
    setSprite("Qspr_Tutorial2");
    core::gestionarImagenIdioma(*this);
}

}  // namespace vorlen::match
