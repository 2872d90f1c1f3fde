#pragma once
// The pop-ups that start a board: the level pop-up opened by a node of the world map and the
// competition pop-up opened by a competition selector. Each slides down over the current
// view, shows the board's mode, amount and target (and, for a level, its missions) from the
// match values its opener set, and rides a play button and a close button along with it.
// The play button hands the board's settings over through PARTIDA as soon as it exists.

#include <string>
#include <string_view>

#include "platform/object.hpp"
#include "platform/runtime.hpp"
#include "platform/type_registry.hpp"

namespace vorlen::menus {

// Where an opener creates a pop-up; the pop-up then places itself on the view.
inline constexpr double kPopupX = 0, kPopupY = 300;
// The pop-ups slide this many pixels a frame, in and out.
inline constexpr double kPopupPixelsPerFrame = 64;
// The buttons stand this far right of and below their pop-up.
inline constexpr double kPlayButtonX = 200, kCloseButtonX = 400, kButtonsY = 360;

// Base of both pop-ups: the slide in to `yDestino` and, once `destruir` is 1, out above the
// view.
class BoardPopup : public platform::Object {
    VORLEN_OBJECT(BoardPopup, platform::Object)
public:
    void onUpdate() override;
    void describe(platform::FieldSink& sink) const override;

    double destruir = 0;
    double yDestino = 0;

protected:
    // Just above the view, with the slide-in ending 300 pixels below the view's top.
    void placeOverView();
    // Runs as the pop-up has slid out, just before it goes.
    virtual void onLeave() {}
    // The mode image at (60, 100) with the amount on it, as the level pop-up and the
    // competition pop-up both show it.
    void drawMode(platform::Canvas& canvas) const;
};

class QmenuNivel final : public BoardPopup {
    VORLEN_OBJECT(QmenuNivel, BoardPopup)
public:
    void onCreate() override;
    void onDraw(platform::Canvas& canvas) override;

protected:
    void onLeave() override;
};

class QmenuCompeticion final : public BoardPopup {
    VORLEN_OBJECT(QmenuCompeticion, BoardPopup)
public:
    void onCreate() override;
    void onDraw(platform::Canvas& canvas) override;
};

// Play buttons. Their taps are not blocked by wipes and play no sound: the scene change is
// the answer.
class QmenuJugar final : public platform::Object {
    VORLEN_OBJECT(QmenuJugar, platform::Object)
public:
    void onCreate() override;
    void onUpdate() override;
    void onTap() override;
    void describe(platform::FieldSink& sink) const override;

    double destruir = 0;
};

class QmenuJugar2 final : public platform::Object {
    VORLEN_OBJECT(QmenuJugar2, platform::Object)
public:
    void onCreate() override;
    void onUpdate() override;
    void onTap() override;
    void describe(platform::FieldSink& sink) const override;

    double destruir = 0;
};

class QmenuCerrar final : public platform::Object {
    VORLEN_OBJECT(QmenuCerrar, platform::Object)
public:
    void onCreate() override;
    void onUpdate() override;
    void onTap() override;
};

class QmenuCerrar2 final : public platform::Object {
    VORLEN_OBJECT(QmenuCerrar2, platform::Object)
public:
    void onCreate() override;
    void onUpdate() override;
    void onTap() override;
};

// The board scene a level pop-up's title names: "Nivel 12" in Spanish or "Level 12" in
// English gives "Nivel12". Only the first "Nivel " (Spanish) or "Level " (English) changes.
std::string destinationScene(std::string_view destino, bool espanol);

// Opens the competition pop-up for competition `numero`, as a competition selector's tap
// does: the match values `destino` ("Competicion" followed by the number), `tipoJuego`,
// `numTipo` and `objetivoPuntos` (the best score `puntos`) are set and the pop-up is created
// at (0, 300). Does nothing and returns false while a competition pop-up exists. The caller
// checks the rest of what accepts its tap (no wipe, the competition unlocked).
bool openCompetitionPopup(platform::Runtime& rt, double numero, double tipoJuego, double numTipo,
                           double puntos);

}  // namespace vorlen::menus
