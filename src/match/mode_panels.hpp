#pragma once
// The game-mode panels. A board scene holds one; it reads the board's amount for its mode from
// the save file as the board is built, keeps it in the match state and draws it. The timers
// also count it down and end the match.
//
// Rules learn a board's mode by asking which panel exists, so each mode has a type of its
// own. The survivor panels behave exactly as their plain kin but are not of their kin's type:
// asking for QpanelExplosiones or Qtiempo never finds a survivor panel. A rule that means
// either kind asks for the shared base (MovesPanelBase, TimePanelBase).

#include <string>
#include <string_view>

#include "core/match_state.hpp"
#include "platform/object.hpp"

namespace vorlen::match {

// What every mode panel does: the amount read at creation, the language image, the value
// drawn beside the picture.
class ModePanel : public platform::Object {
    VORLEN_OBJECT(ModePanel, platform::Object)
public:
    ModePanel() { drawLayer = platform::DrawLayer::Hud; }
    // The value starts this far right of and below the panel's origin.
    static constexpr double kValueX = 115, kValueY = 62;

    void onCreate() override;
    // Drawn over the board, so that pieces waiting above it pass under the HUD.
    void onDraw(platform::Canvas& canvas) override { (void)canvas; }
    void onDrawScreen(platform::Canvas& canvas) override;
    // A board whose mode does not count moves sets `explosiones` on its panel to a number that
    // cannot be used up.
    bool setField(std::string_view name, const platform::Value& value) override;

protected:
    virtual const char* spriteName() const = 0;
    // Keeps the amount read from the save file in the panel's match value, with whatever else
    // the mode starts from.
    virtual void storeAmount(int numTipo) = 0;
    virtual std::string valor() const = 0;
};

// Moves: explosiones.
class MovesPanelBase : public ModePanel {
    VORLEN_OBJECT(MovesPanelBase, ModePanel)
protected:
    void storeAmount(int numTipo) override;
    std::string valor() const override;
};

class QpanelExplosiones final : public MovesPanelBase {
    VORLEN_OBJECT(QpanelExplosiones, MovesPanelBase)
protected:
    const char* spriteName() const override { return "Qspr_panelExplosiones"; }
};

// Moves survivor: big moves add moves (the turn cycle asks whether this panel exists).
class QexplosionesSurvivor final : public MovesPanelBase {
    VORLEN_OBJECT(QexplosionesSurvivor, MovesPanelBase)
protected:
    const char* spriteName() const override { return "Qspr_panelExplosionesSurvivor"; }
};

// Seconds: globalTiempo, counted down once every 30 unpaused frames.
class TimePanelBase : public ModePanel {
    VORLEN_OBJECT(TimePanelBase, ModePanel)
public:
    void onUpdate() override;
    void describe(platform::FieldSink& sink) const override;

    double contador = 0;  // unpaused frames since the last whole second (0 to 29)

protected:
    void storeAmount(int numTipo) override;
    std::string valor() const override;
    // The end screen to open when the count reaches exactly 0.
    virtual void finishSupplies() = 0;
};

class Qtiempo final : public TimePanelBase {
    VORLEN_OBJECT(Qtiempo, TimePanelBase)
protected:
    const char* spriteName() const override { return "Qspr_panelTiempo"; }
    void finishSupplies() override;
};

// Time survivor: big moves add seconds.
class QtiempoSurvivor final : public TimePanelBase {
    VORLEN_OBJECT(QtiempoSurvivor, TimePanelBase)
protected:
    const char* spriteName() const override { return "Qspr_panelTiempoSurvivor"; }
    void finishSupplies() override;
};

// The board's stock of pieces: numPiezas, shown as the share left (porcentaje).
class QpanelPorcentaje final : public ModePanel {
    VORLEN_OBJECT(QpanelPorcentaje, ModePanel)
public:
    static constexpr int kBonus = 5000;

    void onUpdate() override;

protected:
    const char* spriteName() const override { return "Qspr_panelPorcentaje"; }
    void storeAmount(int numTipo) override;
    std::string valor() const override;
};

// Supplies still to drop: suministros.
class QpanelSuministros final : public ModePanel {
    VORLEN_OBJECT(QpanelSuministros, ModePanel)
protected:
    const char* spriteName() const override { return "Qspr_panelSuministros"; }
    void storeAmount(int numTipo) override;
    std::string valor() const override;
};

// The panel image of a game mode, for the pop-up that shows a board's mode before it starts;
// empty for a number that is no mode.
std::string_view modePanelImage(core::GameMode tipoJuego);

}  // namespace vorlen::match
