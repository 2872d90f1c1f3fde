#pragma once
// Moving between the menu scenes: the wipes that open a scene and hold back the menu taps
// while they run, the buttons that lead to a scene, the back-to-title button with its back
// key, the sign-in button, and what a menu scene does as it starts.

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

#include "platform/colour.hpp"
#include "platform/object.hpp"
#include "platform/runtime.hpp"

namespace vorlen::menus {

// The menus' palette for their pop-ups, slips and notices: gold on purple.
inline constexpr platform::Colour kMenuGold{246, 196, 84};
inline constexpr platform::Colour kMenuPaleGold{255, 231, 163};
inline constexpr platform::Colour kMenuInk{26, 17, 66};
inline constexpr platform::Colour kMenuPurple{39, 26, 90};
// What a pop-up draws over the rest of the screen, so that it stands out and the menu behind
// reads as held.
inline constexpr double kMenuDimOpacity = 0.55;

// Whether a tap at (x, y) falls in a rectangle of the screen; right and bottom exclusive.
inline bool insideRect(double x, double y, double left, double top, double right, double bottom) {
    return x >= left && x < right && y >= top && y < bottom;
}

// The least touch box of a button, each way, in the screen's pixels: 44 CSS px on a phone 390
// px wide, what phone guidelines ask for a finger.
inline constexpr double kTouchBoxSize = 72;

// Whether a tap falls on a button drawn in the rectangle: a rectangle smaller than a finger
// answers over kTouchBoxSize about its middle.
inline bool insideTouchBox(double x, double y, double left, double top, double right,
                           double bottom) {
    const double moreX = std::max(0.0, (kTouchBoxSize - (right - left)) / 2);
    const double moreY = std::max(0.0, (kTouchBoxSize - (bottom - top)) / 2);
    return insideRect(x, y, left - moreX, top - moreY, right + moreX, bottom + moreY);
}

// A wipe: stretched ten times across the screen, it slides off 32 pixels a frame and goes
// after 21 frames. Its frame says which scene it opens: 1 the title and the credits, 2 the
// world map, 0 the others. It draws on the screen, over everything, so that it covers the
// view also in scenes with a camera.
class Wipe : public platform::Object {
    VORLEN_OBJECT(Wipe, platform::Object)
public:
    void onCreate() override;
    void onDraw(platform::Canvas&) override {}
    void onDrawScreen(platform::Canvas& canvas) override { drawSelf(canvas); }
};

class QtransicionDerecha final : public Wipe {
    VORLEN_OBJECT(QtransicionDerecha, Wipe)
public:
    void onUpdate() override;
};

class QtransicionIzquierda final : public Wipe {
    VORLEN_OBJECT(QtransicionIzquierda, Wipe)
public:
    void onUpdate() override;
};

inline constexpr double kWipePixelsPerFrame = 32;

// While a wipe exists the menu buttons, level nodes and selectors ignore taps.
bool wipeRunning(platform::Runtime& rt);
// While a pop-up of the menus is open (the sound settings, the name), the buttons behind it
// ignore taps and the back key belongs to the pop-up.
bool menuHeld(platform::Runtime& rt);

// A menu button that leads to a scene: a tap while a wipe runs does nothing; otherwise cue 4
// and the scene. It shows its language frame, or a fixed frame when `frameFijo` is 0 or more.
class MenuButton : public platform::Object {
    VORLEN_OBJECT(MenuButton, platform::Object)
public:
    void onCreate() override;
    void onTap() override;
    // A button over a scene with a camera (the world map) stays put on the screen.
    void onDraw(platform::Canvas& canvas) override {
        if (!screenSpace) drawSelf(canvas);
    }
    void onDrawScreen(platform::Canvas& canvas) override {
        if (screenSpace) drawSelf(canvas);
    }
    bool setField(std::string_view name, const platform::Value& value) override;

protected:
    MenuButton(const char* sprite, const char* escena, int frameFijo = -1)
        : sprite_(sprite), escena_(escena), frameFijo_(frameFijo) {}
    // Creates a sign-in button at (x, y) unless the player is signed in.
    void offerServices(double px, double py);
    // In the ranking screen the back and help buttons each offer the sign-in under them.
    void offerServicesOnRanking();

private:
    const char* sprite_;
    const char* escena_;
    int frameFijo_;
};

// Back to the title. Its back key acts only in the credits, the ranking, the help screen, the
// world map and the competition selection.
class QvolverMenu final : public MenuButton {
    VORLEN_OBJECT(QvolverMenu, MenuButton)
public:
    QvolverMenu() : MenuButton("Qspr_botonVolver", "Inicio") {}
    void onCreate() override;
    void onKey(platform::Key key) override;
};

// Signs the player in to the game services; goes once the player is signed in. Never held
// back by a wipe, and plays no cue.
class QplayServices final : public platform::Object {
    VORLEN_OBJECT(QplayServices, platform::Object)
public:
    void onCreate() override;
    void onUpdate() override;
    void onTap() override;
};

inline constexpr double kRoomPuntosServicesX = 220, kRoomPuntosServicesY = 753;

// "No disponible" / "Not available" over a button that can do nothing here (the sign-in, the
// rating page and the leaderboards without the phone's game services): it rises a little and
// fades, so that a tap is answered instead of seeming lost.
class QavisoNoDisponible final : public platform::Object {
    VORLEN_OBJECT(QavisoNoDisponible, platform::Object)
public:
    void onCreate() override;
    void onUpdate() override;
    void onDraw(platform::Canvas&) override {}
    void onDrawScreen(platform::Canvas& canvas) override;
    void describe(platform::FieldSink& sink) const override;

    double vida = 0;  // frames since it appeared
};

// How long the notice shows, in frames, and how far it rises meanwhile.
inline constexpr double kNoticeFrames = 45, kNoticeRisePixels = 24;
// Half the width of its slip: room for the longer of its two texts.
inline constexpr double kNoticeHalfWidth = 110;

// Shows the notice over `button`, in place of any notice still showing.
void showNotAvailable(platform::Object& button);

// The language rule for a scene's background: outside Spanish the English picture replaces
// the one the scene was defined with.
void backgroundForLanguage(platform::Runtime& rt, std::string_view fondoIngles);
// The start of a menu scene with music and a two-language background: the music rule, then
// the background.
std::function<void(platform::Runtime&)> menuStart(int track, std::string fondoIngles);

}  // namespace vorlen::menus
