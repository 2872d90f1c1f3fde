#pragma once
// Missions: up to three counts a campaign board carries besides its target, each shown by its
// own panel and worth 5000 points. A mission is in force only while its panel exists.

#include <string>

#include "platform/object.hpp"
#include "platform/runtime.hpp"

namespace vorlen::match {

inline constexpr int kMissionBonus = 5000;

// A mission's count on its panel: yellow with a black rim in the panels' font, as every other
// count of the game, on the panel's dark slip.
inline constexpr platform::Colour kMissionCountColour{255, 255, 0};
inline constexpr int kMissionCountFont = 1;

// What mission `mision` (1 to 3) with value `valor` asks, in two short lines ("Recoge" /
// "azules", "Collect" / "blue gems") for a card too small for a sentence; empty lines for a
// value no board uses.
struct MissionWords {
    std::string first, second;
};
MissionWords missionWords(int mision, int valor, bool espanol);

// The mission panels read their count and value from the hand-off when created and show the
// count as it falls.
class QmisionColor : public platform::Object {
    VORLEN_OBJECT(QmisionColor, platform::Object)
public:
    QmisionColor() { drawLayer = platform::DrawLayer::Hud; }
    void onCreate() override;
    void onDraw(platform::Canvas& canvas) override;

protected:
    virtual int mision() const { return 1; }
    virtual const char* spriteName() const { return "Qspr_misionColor"; }
};

class QmisionColor2 final : public QmisionColor {
    VORLEN_OBJECT(QmisionColor2, platform::Object)

protected:
    int mision() const override { return 2; }
    const char* spriteName() const override { return "Qspr_misionColor2"; }
};

class QmisionColor3 final : public QmisionColor {
    VORLEN_OBJECT(QmisionColor3, platform::Object)

protected:
    int mision() const override { return 3; }
    const char* spriteName() const override { return "Qspr_misionColor3"; }
};

// A gem of colour `color` removed with reward: mission 3 first, then mission 1.
void missionRestraint(platform::Runtime& rt, int color);
void missionCollect(platform::Runtime& rt, int color);
// A stone removed with reward.
void missionStone(platform::Runtime& rt);
// The close of a move of 8 or more gems, n being the gems of the move.
void missionBigMove(platform::Runtime& rt, int n);
// The campaign end screen, as the last step of its creation: the restraint mission pays if
// its count is still above 0.
void missionsAtCampaignEnd(platform::Runtime& rt);

}  // namespace vorlen::match
