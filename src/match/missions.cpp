/*
 * Runs the campaign missions on whole-number counts held in the match state. Creating a panel
 * fills its mission from the save file; after that, removed gems, stones and big moves lower the
 * count through the event functions, and the panel draws what is left. Missions 1 and 2 are goals
 * that pay on reaching 0, whereas mission 3 is an allowance that pays at the end only if it was
 * not used up. The wording for cards is worked out separately from the mission's number and value,
 * without touching the match.
 */
#include "match/missions.hpp"

#include "content/catalogue.hpp"
#include "core/match_state.hpp"
#include "core/points_log.hpp"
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
    // The score and the points log receive the same amount, and both are updated before the target
    // bar rule runs.
    core::matchState(rt).puntos += kMissionBonus;
    core::notePoints(rt, core::PointsCause::MissionBonus, kMissionBonus);
    targetBarRule(rt);
    createFloatingText(rt, panel.x + 150, panel.y, mision == 2 ? "+5.000" : "+5", core::kYellow);
}

// Takes one from a mission's count and pays its bonus when the count reaches 0.
void countDownMission(platform::Runtime& rt, const platform::Object& panel, int mision) {
    int& count = core::matchState(rt).mission(mision).cantMision;
    // Stops a finished or empty mission from going below 0 and paying again. From a count of 2,
    // the first call leaves 1, the second leaves 0 and pays, and a third does nothing.
    if (count <= 0) return;
    count -= 1;
    if (count == 0) payMission(rt, panel, mision);
}

}  // namespace

// One body serves all three panels: the virtual mision() and spriteName() pick the mission slot
// and picture of the type being created.
void QmisionColor::onCreate() {
    setSprite(spriteName());
    platform::IniStore& saves = rt().devices().saves;
    core::Mission& m = core::matchState(rt()).mission(mision());
    saves.open(progress::kSaveFile);
    // The store holds reals, so both numbers are rounded once here and can be compared exactly
    // afterwards. A missing count falls back to 0, which leaves the mission with nothing to count
    // or pay.
    m.cantMision = platform::nearestInt(
        saves.readReal(progress::Partida::kSection, progress::Partida::cantMision(mision()), 0));
    m.mision = platform::nearestInt(
        saves.readReal(progress::Partida::kSection, progress::Partida::mision(mision()), 0));
    saves.close();
    // The mission's value doubles as the frame number, so the picture shows what is asked.
    showFrame(m.mision);
}

void QmisionColor::onDraw(platform::Canvas& canvas) {
    drawSelf(canvas);
    canvas.setHAlign(platform::HAlign::Centre);
    core::textoColor(canvas, x + 70, y + 60, 1, core::matchState(rt()).mission(mision()).cantMision,
                     kMissionCountColour, {0, 0, 0}, kMissionCountFont);
    canvas.setHAlign(platform::HAlign::Left);
}

// For example, mission 1 with value 1 gives "Collect" / "blue gems" in English, and mission 2 with
// value 0 gives "Moves of" / "8 or more".
MissionWords missionWords(int mision, int valor, bool espanol) {
    // The gem colours as a player names them (the cyan gem reads as blue, the magenta one as
    // purple); the Spanish agrees with "gemas".
    static constexpr const char* kColoursEs[6] = {"verdes", "azules",  "amarillas",
                                                  "rojas",  "moradas", "blancas"};
    static constexpr const char* kColoursEn[6] = {"green", "blue",   "yellow",
                                                  "red",   "purple", "white"};
    // Guards the two tables of six names, which are indexed directly by valor.
    const bool colour = valor >= 0 && valor <= 5;
    switch (mision) {
        case 1:
            // Tested before the colour check, since 10 lies outside 0 to 5 and would otherwise
            // return empty lines.
            if (valor == 10)
                return espanol ? MissionWords{"Rompe", "piedras"} : MissionWords{"Break", "stones"};
            if (!colour) return {};
            return espanol ? MissionWords{"Recoge", kColoursEs[valor]}
                           : MissionWords{"Collect", std::string(kColoursEn[valor]) + " gems"};
        case 2: {
            if (valor != 0 && valor != 1) return {};
            const std::string size = valor == 0 ? "8" : "10";
            return espanol ? MissionWords{"Jugadas", "de " + size + " o más"}
                           : MissionWords{"Moves of", size + " or more"};
        }
        case 3:
            if (!colour) return {};
            return espanol ? MissionWords{"Ahorra", kColoursEs[valor]}
                           : MissionWords{"Spare", std::string(kColoursEn[valor]) + " gems"};
        default:
            return {};
    }
}

// Lowers the allowance silently, stopping at 0. With 3 allowed, the third matching gem loses the
// bonus.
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

// Moves of 8 are accepted without looking at n, so callers must report only moves that large; a
// move of 9 counts for that kind but not for the 10-gem kind.
void missionBigMove(platform::Runtime& rt, int n) {
    const int size = core::matchState(rt).mission(2).mision;
    auto* panel = rt.first<QmisionColor2>();
    if (panel == nullptr) return;
    if (size == content::kMovesOf8Gems || (size == content::kMovesOf10Gems && n >= 10))
        countDownMission(rt, *panel, 2);
}

// The count is not cleared by paying, so this must run once per match.
void missionsAtCampaignEnd(platform::Runtime& rt) {
    auto* panel = rt.first<QmisionColor3>();
    if (panel != nullptr && core::matchState(rt).mission(3).cantMision > 0)
        payMission(rt, *panel, 3);
}

}  // namespace vorlen::match
