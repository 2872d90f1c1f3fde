#pragma once
// The booster menu: it slides down over the paused board as a board starts, offers five
// boosters bought with coins, and slides out downwards once the player buys or passes. The
// match starts (the pause is released) when the menu has gone, unless a tutorial holds it.
//
// The menu QBoosters creates its nine parts when it comes to rest; from then on every part
// reads the match's quitarMenu and leaves on its own, 128 px a frame, once it is set.
//
// The menu is made by the points panel, before the pieces, so everything here draws after the
// world drawing (through the camera) to stand over the board.

#include <string_view>

#include "platform/object.hpp"
#include "platform/runtime.hpp"

namespace vorlen::platform {
class TypeRegistry;
}

namespace vorlen::match {

// One row of the booster table.
struct Booster {
    enum class Effect { ExtraPoints, CantScimitar };
    double precio;
    Effect efecto;
    double valor;  // the value the effect sets (it never adds)
    std::string_view textoEs, textoEn;
};

// The five boosters, in the order of their buttons; BoosterActivo n selects kBoosters[n - 1].
inline constexpr Booster kBoosters[5] = {
    {25, Booster::Effect::ExtraPoints, 1.1, "Obtienes un 10% de puntos extra", "+10% Extra points"},
    {50, Booster::Effect::ExtraPoints, 1.2, "Obtienes un 20% de puntos extra", "+20% Extra points"},
    {100, Booster::Effect::ExtraPoints, 1.3, "Obtienes un 30% de puntos extra",
     "+30% Extra points"},
    {50, Booster::Effect::CantScimitar, 2, "Empiezas con 2 Cimitarras", "Start with 2 Scimitars"},
    {100, Booster::Effect::CantScimitar, 4, "Empiezas con 4 Cimitarras", "Start with 4 Scimitars"},
};

// The booster of BoosterActivo, or nullptr for 0 (nothing selected) and any other number.
const Booster* boosterActivo(platform::Runtime& rt);

// Whether a tutorial (Qtutorial1 or Qtutorial2, or a kind derived from them) is on the board.
// Asked by type name, so the menu needs nothing of the tutorials but their names.
bool tutorialExists(const platform::Runtime& rt);

// The menu and every one of its parts draw over the board: after the world drawing, through
// the camera, so their positions and taps stay in scene coordinates.
class BoosterMenuPart : public platform::Object {
    VORLEN_OBJECT(BoosterMenuPart, platform::Object)
public:
    // The menu is made with the points panel, before the rest of the HUD, and covers it.
    BoosterMenuPart() { drawLayer = platform::DrawLayer::Popup; }
    void onDraw(platform::Canvas& canvas) override { (void)canvas; }
    void onDrawScreen(platform::Canvas& canvas) override;

protected:
    // Draws what stands over the board; by default the object's own picture.
    virtual void drawPart(platform::Canvas& canvas) { drawSelf(canvas); }
    // Once quitarMenu is set: down 128 px, and removed once below the screen.
    void leave();
};

class QBoosters final : public BoosterMenuPart {
    VORLEN_OBJECT(QBoosters, BoosterMenuPart)
public:
    static constexpr double kSlideInSpeed = 64;   // px a frame while sliding in
    static constexpr double kLeaveSpeed = 128;    // px a frame while leaving, for every part
    static constexpr double kRestingTop = 100;    // the resting top, below the view's top
    static constexpr double kScreenBottom = 960;  // a part below this has left the screen

    void onCreate() override;
    void onUpdate() override;
    void onRemove() override;
    void describe(platform::FieldSink& sink) const override;
    // The board dimmed behind the menu, then the menu's picture.
    void drawPart(platform::Canvas& canvas) override;
    static constexpr double kDim = 0.5;

    double yDestino = 0;
    double finMovimiento = 0;

private:
    void createParts();
};

// The five booster buttons, the pass and the buy button grow in from a tenth of their size,
// and leave only once grown. They take taps while growing.
class BoosterMenuButton : public BoosterMenuPart {
    VORLEN_OBJECT(BoosterMenuButton, BoosterMenuPart)
public:
    static constexpr double kInitialScale = 0.1, kScaleGrowth = 0.1;

    void onCreate() override;
    void onUpdate() override;
};

// A booster button shows its booster's frame, dimmed until it is the one selected.
class BoosterButton : public BoosterMenuButton {
    VORLEN_OBJECT(BoosterButton, BoosterMenuButton)
public:
    static constexpr double kDimmedOpacity = 0.5;

    void onCreate() override;
    void onTap() override;
    // 1 to 5: the BoosterActivo it selects; its frame is one less.
    virtual int numero() const = 0;
};

class QbotonBoost0 final : public BoosterButton {
    VORLEN_OBJECT(QbotonBoost0, BoosterButton)
public:
    int numero() const override { return 1; }
};
class QbotonBoost1 final : public BoosterButton {
    VORLEN_OBJECT(QbotonBoost1, BoosterButton)
public:
    int numero() const override { return 2; }
};
class QbotonBoost2 final : public BoosterButton {
    VORLEN_OBJECT(QbotonBoost2, BoosterButton)
public:
    int numero() const override { return 3; }
};
class QbotonBoost3 final : public BoosterButton {
    VORLEN_OBJECT(QbotonBoost3, BoosterButton)
public:
    int numero() const override { return 4; }
};
class QbotonBoost4 final : public BoosterButton {
    VORLEN_OBJECT(QbotonBoost4, BoosterButton)
public:
    int numero() const override { return 5; }
};

// Passing: the menu leaves and nothing is bought.
class QboostPass final : public BoosterMenuButton {
    VORLEN_OBJECT(QboostPass, BoosterMenuButton)
public:
    void onCreate() override;
    void onTap() override;
};

// Buying the selected booster, when the coins suffice. While nothing is selected or the coins
// fall short it is drawn greyed and faint, so that a tap that buys nothing is no surprise.
class QboostBuy final : public BoosterMenuButton {
    VORLEN_OBJECT(QboostBuy, BoosterMenuButton)
public:
    static constexpr double kDisabledOpacity = 0.45;
    static constexpr platform::Colour kDisabledTint{150, 150, 150};

    void onCreate() override;
    void onTap() override;
    // A booster is selected, the coins shown reach its price and the menu is not leaving.
    bool available() const;

protected:
    void drawPart(platform::Canvas& canvas) override;
};

// The description of the selected booster, in the player's language.
class QtextoBoost final : public BoosterMenuPart {
    VORLEN_OBJECT(QtextoBoost, BoosterMenuPart)
public:
    void onUpdate() override;

protected:
    void drawPart(platform::Canvas& canvas) override;
};

// The player's coins while the menu is up. They are read from the save file as the menu comes
// to rest and the coins spent reach the file as the coin count is removed.
class QcantidadCoins final : public BoosterMenuPart {
    VORLEN_OBJECT(QcantidadCoins, BoosterMenuPart)
public:
    void onCreate() override;
    void onUpdate() override;
    void onRemove() override;
    void describe(platform::FieldSink& sink) const override;

    // Takes the price from the coins shown; false (and nothing taken) when they fall short.
    bool spend(double precio);

    double cantidad = 0;
    // What the menu has taken from `cantidad`: a coin collected on the board meanwhile goes
    // straight to the save file, so the write-back takes off what was spent instead of
    // writing `cantidad` over it.
    double gastado = 0;

protected:
    void drawPart(platform::Canvas& canvas) override;
};

}  // namespace vorlen::match
