#pragma once
// The gem pictures of the board being played: which frame of the gem's image each gem colour
// shows. They belong to the scene, so every board starts from colour n showing frame n until
// its definition gives pictures of its own, before its first piece is made.

#include <vector>

#include "platform/runtime.hpp"

namespace vorlen::core {

// Gives the current scene its gem pictures: the frame of colour c is pictures[c].
void setGemPictures(platform::Runtime& rt, std::vector<int> pictures);
// The frame that colour `color` shows on the current board: its own number where the board
// names no picture for it (and for the floor's and the special pieces' colours).
int gemPicture(platform::Runtime& rt, int color);

}  // namespace vorlen::core
