#pragma once
// The target bar: how much of the target the score has reached, and the target itself.

#include "platform/object.hpp"

namespace vorlen::match {

// The star markers of the bar, by their place along the 540-px fill: the star of half the target
// at the middle, the pair of the whole target near the end (inside the rounded end). They are
// drawn over the fill, lit once the score earns their stars, so the fill never hides them.
struct StarMarker {
    double offsetX;  // the star's centre, right of the bar's origin
    int stars;       // the stars the score must earn to light it (the rating's star rule)
};
inline constexpr StarMarker kStarMarkers[] = {{270, 1}, {490, 2}, {514, 2}};
// The markers' centre below the bar's origin: the middle of the fill's 36-px body (4 to 40).
inline constexpr double kStarMarkerY = 22;
// Half a marker's picture (28 px): large enough to read over the fill, small enough to stay
// inside its 36-px body and to let the pair stand side by side, 24 px apart.
inline constexpr double kStarMarkerHalfSize = 14;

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

    // Whether the marker's stars are earned: by the score, once the bar has had points (so a
    // target of 0 lights nothing before the first points, like the fill).
    bool earned(const StarMarker& marker) const;

private:
    int fondo_ = -1;  // the track drawn behind the fill, so an empty bar still reads as a bar
    int estrella_ = -1;  // the star markers, over the fill
};

}  // namespace vorlen::match
