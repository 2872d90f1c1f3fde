#pragma once
// What follows the removal of a piece: its points, and the refill of its column.

#include "platform/runtime.hpp"

namespace vorlen::core {

// Points of the n-th gem removed with reward in a move, before the booster factor.
int pointsForPlace(int n);
// The replacement of a removed piece: a coin once in 100 draws, otherwise a gem, at (x, -64).
void crearGemaChance(platform::Runtime& rt, double x);
// An obstacle at (x, -64): a counter-bomb, a stone or a star block by `chancePiedra`.
void createObstacle(platform::Runtime& rt, double x);
// The refill decision for a gem removed with reward, its place in the move being
// `numDestruidas`.
void refillWithReward(platform::Runtime& rt, double x);
// The stock step of a removed special piece: on a percentage board, one piece less in the
// stock and a plain gem only while the stock exceeds the pieces on the board; elsewhere
// always a plain gem.
void refillForSpecialPiece(platform::Runtime& rt, double x);
// True when the stock still exceeds the pieces on the board (floor cells left out).
bool stockExceedsBoard(platform::Runtime& rt);
// One piece less in the stock, and the share left recomputed.
void takeFromStock(platform::Runtime& rt);

}  // namespace vorlen::core
