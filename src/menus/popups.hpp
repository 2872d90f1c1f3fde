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

// The map or selection screen behind an open pop-up is dimmed by this much black, so that
// the pop-up reads as the one thing to answer.
inline constexpr double kPopupDim = 0.5;
// The three mission slots of the level pop-up's picture (menu_nivel.svg), in the pop-up's own
// coordinates (the picture's top is 40 px above them): each box holds its card and the card's
// two lines of small print, so it is as wide as the longest words ("purple gems", "de 10 o
// más", about 110 px) and as tall as the card and both lines. Mission k keeps slot k.
inline constexpr double kMissionSlotLeft[3] = {232, 356, 480};
inline constexpr double kMissionSlotWidth = 120;
inline constexpr double kMissionSlotTop = 249, kMissionSlotHeight = 106;
// The mission cards are the board's mission panels (140 x 96) drawn smaller, centred in their
// slot a few pixels below its top. Two lines of small print under the card say what the
// mission asks.
inline constexpr double kMissionCardScale = 0.6;
inline constexpr double kMissionCardTop = kMissionSlotTop + 3;
inline constexpr double kMissionWordsGap = 1;
inline constexpr double kMissionWordsLine = 18;

// Base of both pop-ups: the slide in to `yDestino` and, once `destruir` is 1, out above the
// view. They and their buttons draw over everything the screen holds.
class BoardPopup : public platform::Object {
    VORLEN_OBJECT(BoardPopup, platform::Object)
public:
    BoardPopup() { drawLayer = platform::DrawLayer::Popup; }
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
    // The whole screen behind the pop-up, dimmed.
    void drawDim(platform::Canvas& canvas) const;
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
    QmenuJugar() { drawLayer = platform::DrawLayer::Popup; }
    void onCreate() override;
    void onUpdate() override;
    void onTap() override;
    void describe(platform::FieldSink& sink) const override;

    double destruir = 0;

private:
    // The board's scene the button leads to.
    std::string boardScene() const;
};

class QmenuJugar2 final : public platform::Object {
    VORLEN_OBJECT(QmenuJugar2, platform::Object)
public:
    QmenuJugar2() { drawLayer = platform::DrawLayer::Popup; }
    void onCreate() override;
    void onUpdate() override;
    void onTap() override;
    void describe(platform::FieldSink& sink) const override;

    double destruir = 0;
};

class QmenuCerrar final : public platform::Object {
    VORLEN_OBJECT(QmenuCerrar, platform::Object)
public:
    QmenuCerrar() { drawLayer = platform::DrawLayer::Popup; }
    void onCreate() override;
    void onUpdate() override;
    void onTap() override;
};

class QmenuCerrar2 final : public platform::Object {
    VORLEN_OBJECT(QmenuCerrar2, platform::Object)
public:
    QmenuCerrar2() { drawLayer = platform::DrawLayer::Popup; }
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
