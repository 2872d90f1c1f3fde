#pragma once
// The particle that marks a removed piece: it spins and fades where it was made. Its picture
// also lets the piece go with a pop: a copy of the piece's own picture swells and fades over
// the particle's first frames, so that no gem vanishes in a hard cut.

#include "platform/object.hpp"

namespace vorlen::match {

class Qparticulas final : public platform::Object {
    VORLEN_OBJECT(Qparticulas, platform::Object)
public:
    Qparticulas() { drawLayer = platform::DrawLayer::OverPieces; }
    void onCreate() override;
    void onUpdate() override;
    void onDraw(platform::Canvas& canvas) override;
    void describe(platform::FieldSink& sink) const override;

    double color = 0;     // the frame to show, set by the creator right after creating it
    double contador = 0;  // 1 once the frame has been taken from `color`

    // How the pop swells and fades, by the particle's age in updates.
    static constexpr int kPopFrames = 4;
    static constexpr double kPopGrowth = 0.12;  // of the piece's size per frame

private:
    // The picture of the piece removed where the particle was made, for the pop.
    int popSprite_ = -1;
    int popFrame_ = 0;
    platform::Colour popTint_ = platform::kWhite;
    double popScaleX_ = 1, popScaleY_ = 1;
};

}  // namespace vorlen::match
