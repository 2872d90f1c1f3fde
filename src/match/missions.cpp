#include "match/missions.hpp"

#include "content/catalogue.hpp"
#include "core/match_state.hpp"
#include "core/present/text.hpp"
#include "match/hud.hpp"
#include "platform/canvas.hpp"
#include "platform/ini_file.hpp"
#include "platform/numbers.hpp"
#include "progress/save_file.hpp"

namespace vorlen::match {

namespace {

// Pays a mission's bonus beside its panel: "+5" for collecting and restraint, "+5.000" for
// big moves.
void payMission(platform::Runtime& rt, const platform::Object& panel, int mision) {
    core::matchState(rt).puntos += kMissionBonus;
    targetBarRule(rt);
    createFloatingText(rt, panel.x + 150, panel.y, mision == 2 ? "+5.000" : "+5", core::kYellow);
}

// Takes one from a mission's count and pays its bonus when the count reaches 0.
void countDownMission(platform::Runtime& rt, const platform::Object& panel, int mision) {
    int& count = core::matchState(rt).mission(mision).cantMision;
    if (count <= 0) return;
    count -= 1;
    if (count == 0) payMission(rt, panel, mision);
}

}  // namespace

void QmisionColor::onCreate() {
    setSprite(spriteName());
    platform::IniStore& saves = rt().devices().saves;
    core::Mission& m = core::matchState(rt()).mission(mision());
    saves.open(progress::kSaveFile);
    m.cantMision = platform::nearestInt(
        saves.readReal(progress::Partida::kSection, progress::Partida::cantMision(mision()), 0));
    m.mision = platform::nearestInt(
        saves.readReal(progress::Partida::kSection, progress::Partida::mision(mision()), 0));
    saves.close();
    showFrame(m.mision);
}

void QmisionColor::onDraw(platform::Canvas& canvas) {
    drawSelf(canvas);
    canvas.setHAlign(platform::HAlign::Centre);
    core::textoColor(canvas, x + 70, y + 60, 1, core::matchState(rt()).mission(mision()).cantMision,
                     {255, 0, 0}, {0, 0, 0}, 2);
    canvas.setHAlign(platform::HAlign::Left);
}

void missionRestraint(platform::Runtime& rt, int color) {
    core::Mission& m = core::matchState(rt).mission(3);
    if (rt.exists<QmisionColor3>() && color == m.mision && m.cantMision > 0) m.cantMision -= 1;
}

void missionCollect(platform::Runtime& rt, int color) {
    // The other two panels share its code but not its type, so this finds mission 1 only.
    QmisionColor* panel = rt.first<QmisionColor>();
    if (panel != nullptr && color == core::matchState(rt).mission(1).mision)
        countDownMission(rt, *panel, 1);
}

void missionStone(platform::Runtime& rt) { missionCollect(rt, content::kCollectStones); }

void missionBigMove(platform::Runtime& rt, int n) {
    const int size = core::matchState(rt).mission(2).mision;
    auto* panel = rt.first<QmisionColor2>();
    if (panel == nullptr) return;
    if (size == content::kMovesOf8Gems || (size == content::kMovesOf10Gems && n >= 10))
        countDownMission(rt, *panel, 2);
}

void missionsAtCampaignEnd(platform::Runtime& rt) {
    auto* panel = rt.first<QmisionColor3>();
    if (panel != nullptr && core::matchState(rt).mission(3).cantMision > 0)
        payMission(rt, *panel, 3);
}

}  // namespace vorlen::match
