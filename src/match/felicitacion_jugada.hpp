#pragma once
// The congratulation banner after a big move: it springs up past its full height, sinks,
// settles and goes, 27 updates in all.

#include "platform/object.hpp"

namespace vorlen::match {

class QfelicitacionJugada final : public platform::Object {
    VORLEN_OBJECT(QfelicitacionJugada, platform::Object)
public:
    // Beneath the end screens, which it must never cover.
    QfelicitacionJugada() { drawLayer = platform::DrawLayer::Popup; }
    static constexpr double kSideImageOffset = 200;  // the side image stands this far left

    void onCreate() override;
    void onUpdate() override;
    void onDraw(platform::Canvas& canvas) override;
    void describe(platform::FieldSink& sink) const override;

    double fase = 0;      // 0 springing up, 1 sinking, 2 settling, 3 holding
    double contador = 0;  // frames held in phase 3
    double indice = 0;    // which side image, 0 or 1

private:
    int general_ = -1;  // the side image's sprite
};

}  // namespace vorlen::match
