#pragma once
// The board's grid on the 640 x 960 screen: 64-pixel cells, ten columns, the board below the
// HUD and above the room kept for the scimitar tool and the restart button.

#include "platform/object.hpp"

namespace vorlen::core {

inline constexpr double kCellSize = 64;
inline constexpr int kBoardColumns = 10;
// The standard layout: nine rows of gems from y = 192, over a row of floor cells at y = 768.
inline constexpr double kFirstRowY = 192;
inline constexpr int kGemRows = 9;
inline constexpr double kFloorY = kFirstRowY + kGemRows * kCellSize;
// The board's tray in the background picture, rim included: the pieces show only inside it, so
// that new pieces come in through its top edge, under the HUD, and never over it.
inline constexpr platform::Box kBoardArea{0, 184, 640, 840};
// New pieces enter a column in the row just above the scene's top edge.
inline constexpr double kEntryY = -64;

}  // namespace vorlen::core
