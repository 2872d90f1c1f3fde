#pragma once
// The floating text of a scoring event: rises 30 pixels and goes.

#include <string>

#include "match/hud.hpp"
#include "platform/object.hpp"

namespace vorlen::match {

class textoFlotante final : public platform::Object {
    VORLEN_OBJECT(textoFlotante, platform::Object)
public:
    // Above the HUD: bonus texts start on its panels, points texts may rise into it.
    textoFlotante() { drawLayer = platform::DrawLayer::OverHud; }
    void onCreate() override;
    void onUpdate() override;
    void onDraw(platform::Canvas& canvas) override;
    void describe(platform::FieldSink& sink) const override;

    // Set by the creator right after creating it.
    std::string texto;
    platform::Colour color = core::kYellow;
    double yOrigen = 0;  // where it was created; it goes once more than 30 px above
};

}  // namespace vorlen::match
