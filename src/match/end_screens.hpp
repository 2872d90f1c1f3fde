#pragma once
// The end screens. Every end of a match goes through one operation: open the end screen of the
// board's kind at (0, 300), unless an end screen already exists, so a match shows one screen.
// Each screen pauses the match, keeps what its kind of board keeps, counts itself in the
// advertising counter and shows the match statistics one line at a time; the campaign screen
// then hands over to the rating, the other two leave to their selection screens on a tap.

#include <string>
#include <string_view>

#include "core/board_kind.hpp"
#include "platform/numbers.hpp"
#include "platform/object.hpp"
#include "platform/runtime.hpp"
#include "platform/type_registry.hpp"

namespace vorlen::match {

// The line that asks for a tap, centred at (x, y), drawn once a tap acts.
inline constexpr platform::Colour kTapLineColour{255, 231, 163};
void drawTapLine(platform::Runtime& rt, platform::Canvas& canvas, double x, double y,
                 std::string_view spanish, std::string_view english);

// Opens the end screen of that kind at (0, 300); nothing while an end screen exists.
void requestEndScreen(platform::Runtime& rt, core::EndScreenKind kind);
bool endScreenExists(const platform::Runtime& rt);

// The family of the three end screens. Drawn on the screen, over everything of the board.
class QfinPartida : public platform::Object {
    VORLEN_OBJECT(QfinPartida, platform::Object)
public:
    QfinPartida() { drawLayer = platform::DrawLayer::EndScreen; }
    // A new stage of the statistics every 21 frames, 0 to 6.
    static constexpr double kLastStage = 6;
    static constexpr double kFramesPerStage = 20;
    // Where the statistics lines stand, from the screen's position.
    static constexpr double kLineX = 270;
    static constexpr double kLineY[4] = {40, 100, 160, 220};

    // Every frame, paused or not.
    void onUpdate() override;
    void onDraw(platform::Canvas& canvas) override { (void)canvas; }
    void onDrawScreen(platform::Canvas& canvas) override;
    void describe(platform::FieldSink& sink) const override;

    double fase = 0;      // stage of the statistics
    double contador = 0;  // frames since the last stage

    // The statistics line `line` (0 to 3) as it reads on this screen.
    std::string statisticLine(int line) const;

    // Where the screen's own lines stand, from its position: the heading (won or lost, the
    // score against the target) in the gap between the target bar and the picture, the line
    // that asks for a tap at its foot.
    static constexpr double kHeadingY = -120, kTapLineY = 276;
    // A match the score server will not count (its board started before its ticket came) says
    // so once, in small print under the picture, whose foot stands 320 below the position.
    static constexpr double kOfflineLineY = 340;
    // How dark the board turns behind the screen.
    static constexpr double kDim = 0.6;
    // Whether the match was won: the target reached, or on a campaign board its half (a star).
    virtual bool won() const;
    // Whether a tap on the screen acts in the next frame.
    virtual bool tapActs() const { return !platform::approxLess(fase, 1); }

protected:
    // The first step of every screen's creation: the pause, the stage counters and the image.
    void openScreen();
    // Runs as `fase` takes a new value.
    virtual void newStage() {}
    // The word before "= " on the first line.
    virtual std::string label() const { return "Destruidas "; }
};

// Campaign boards: no tap of its own; the rating it creates leaves.
class QfinPartida1 final : public QfinPartida {
    VORLEN_OBJECT(QfinPartida1, QfinPartida)
public:
    static constexpr double kRatingStage = 5;
    // The rating stands this far right of and below the screen's position.
    static constexpr double kRatingX = 140, kRatingY = 115;

    void onCreate() override;
    void describe(platform::FieldSink& sink) const override;
    bool won() const override;
    // The rating takes the taps and asks for them itself.
    bool tapActs() const override { return false; }

    std::string textoD;  // the label of the first line, in the language of the device

protected:
    void newStage() override;
    std::string label() const override { return textoD; }
};

// Competitions: keeps the best score; a tap from stage 1 on leaves to the selection screen.
class QfinPartida2 final : public QfinPartida {
    VORLEN_OBJECT(QfinPartida2, QfinPartida)
public:
    void onCreate() override;
    void onTap() override;

protected:
    void newStage() override;
};

// Challenge boards: keeps the record and posts it; a tap from stage 1 on leaves.
class QfinPartida3 final : public QfinPartida {
    VORLEN_OBJECT(QfinPartida3, QfinPartida)
public:
    void onCreate() override;
    void onTap() override;
};

}  // namespace vorlen::match
