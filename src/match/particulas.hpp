#pragma once
// The particle that marks a removed piece: it spins and fades where it was made.

#include "platform/object.hpp"

namespace vorlen::match {

class Qparticulas final : public platform::Object {
    VORLEN_OBJECT(Qparticulas, platform::Object)
public:
    Qparticulas() { drawLayer = platform::DrawLayer::OverPieces; }
    void onCreate() override;
    void onUpdate() override;
    void describe(platform::FieldSink& sink) const override;

    double color = 0;     // the frame to show, set by the creator right after creating it
    double contador = 0;  // 1 once the frame has been taken from `color`
};

}  // namespace vorlen::match
