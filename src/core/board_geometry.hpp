#pragma once
// The board's grid on the 640 x 960 screen: 64-pixel cells, ten columns, the board below the
// HUD and above the room kept for the scimitar tool and the restart button.

namespace vorlen::core {

inline constexpr double kCellSize = 64;
inline constexpr int kBoardColumns = 10;
// The standard layout: nine rows of gems from y = 192, over a row of floor cells at y = 768.
inline constexpr double kFirstRowY = 192;
inline constexpr int kGemRows = 9;
inline constexpr double kFloorY = kFirstRowY + kGemRows * kCellSize;
// New pieces enter a column in the row just above the scene's top edge.
inline constexpr double kEntryY = -64;

}  // namespace vorlen::core
