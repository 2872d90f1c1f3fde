#pragma once
// The target bar: how much of the target the score has reached, and the target itself.

#include "platform/object.hpp"

namespace vorlen::match {

// Its horizontal scale is the share of the target reached (0 to 1); only the target-bar rule
// (targetBarRule) changes it.
class QbarraPuntos final : public platform::Object {
    VORLEN_OBJECT(QbarraPuntos, platform::Object)
public:
    QbarraPuntos() { drawLayer = platform::DrawLayer::Hud; }
    void onCreate() override;
    // Drawn over the board, so that pieces waiting above it pass under the HUD.
    void onDraw(platform::Canvas& canvas) override { (void)canvas; }
    void onDrawScreen(platform::Canvas& canvas) override;

private:
    int fondo_ = -1;  // the track drawn behind the fill, so an empty bar still reads as a bar
};

}  // namespace vorlen::match
