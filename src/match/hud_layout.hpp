#pragma once
// Where the heads-up display sits on the 640 x 960 screen. The HUD takes the strip above the
// board's first row (core::kFirstRowY, y = 192): the points panel on the left, the mode panel
// beside it, room for the mission panels on the right, and the target bar across the screen
// under them. Board files and the standard board layout place the HUD with these.

#include "platform/object.hpp"

namespace vorlen::match {

// Points panel: 200 x 96; the score is centred 100 px right of its origin.
inline constexpr platform::Point kPanelPuntos{16, 12};
inline constexpr double kPanelPuntosWidth = 200, kPanelPuntosHeight = 96;

// Mode panel (moves, timer, percentage, supplies): 220 x 96; its value starts 115 px right of
// the origin. It stands left of the mission room so that the percentage bonus's floating text,
// 230 px right of the panel, stays on the screen.
inline constexpr platform::Point kModePanel{228, 12};
inline constexpr double kModePanelWidth = 220, kModePanelHeight = 96;

// Room kept for the mission panels, beside the mode panel.
inline constexpr platform::Box kMissionArea{460, 12, 624, 108};

// Target bar: the fill starts at its origin and is 540 x 44 at full scale; the track behind
// it reaches 48 px further left, where the target medal sits.
inline constexpr platform::Point kBarraPuntos{76, 124};
inline constexpr double kBarraPuntosWidth = 540, kBarraPuntosHeight = 44;

// Fixed places of the feedback and the end screens.
inline constexpr platform::Point kFelicitacionJugada{320, 780};
inline constexpr platform::Point kFinPartida{0, 300};

}  // namespace vorlen::match
