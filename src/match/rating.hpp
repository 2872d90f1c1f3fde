#pragma once
// The rating that closes a campaign match: zero, one or two stars by the score against the
// target. It stores the campaign progress the moment it is created, before the player can act,
// so the rewards stand however the player leaves; then it shrinks into view and a touch leaves.

#include "platform/object.hpp"

namespace vorlen::match {

// The stars a score earns: 2 from the target on, 1 from half the target on, else 0.
int starsForScore(double puntos, double objetivoPuntos);

// Coins for a new best rating of two stars and of one.
inline constexpr double kCoinsForTwoStars = 5;
inline constexpr double kCoinsForOneStar = 2;

class QvaloracionPartida final : public platform::Object {
    VORLEN_OBJECT(QvaloracionPartida, platform::Object)
public:
    QvaloracionPartida() { drawLayer = platform::DrawLayer::EndScreen; }
    // It appears large and shrinks by a quarter a frame: 16 frames from 5 to 1.
    static constexpr double kInitialScale = 5;
    static constexpr double kScaleStep = 0.25;

    void onCreate() override;
    // Once a frame: first the touch test (a touch held, or pressed this frame even when it was
    // released in the same frame), which sees the scale the frame began with, as a touch is
    // input; then the shrink-in.
    void onUpdate() override;
    void onDraw(platform::Canvas& canvas) override { (void)canvas; }
    // The stars, then, once it has shrunk into place (when a touch acts), the coins this
    // rating earned and the line that asks for a tap.
    void onDrawScreen(platform::Canvas& canvas) override;
    void describe(platform::FieldSink& sink) const override;

    double estrellas = 0;   // earned now
    double estrellas2 = 0;  // the best stored before this match

    // Where the coins earned and the tap line stand, below the rating's centre.
    static constexpr double kCoinsY = 122, kTapLineY = 161;

private:
    double coinsEarned_ = 0;  // what this rating added to the coins
};

}  // namespace vorlen::match
