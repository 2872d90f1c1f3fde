#pragma once
// How a board looks, apart from its rules: the gem picture each of its gem colours shows and
// the tint over its background. The rules never see either: a gem's `color` stays what the
// colour choice drew, and only its picture, its removal particle and its points text follow
// the board's pictures. A board that says nothing shows colour n as picture n.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/colour.hpp"

namespace vorlen::content {

// The gem pictures, in the order of the frames of the gem's image, as board files name them.
// Each has a shape of its own (circle, square, triangle, diamond, crystal, star), so any set
// of them reads apart in grey and for players who confuse colours.
inline constexpr std::array<std::string_view, 6> kGemPictureNames = {"green", "cyan",    "yellow",
                                                                      "red",   "magenta", "white"};

// The words of a `gems` line after the keyword: one picture name per gem colour, colour 0
// first, no picture twice. False with `error` saying what is wrong.
bool parseGemPictures(const std::vector<std::string>& names, std::vector<int>& pictures,
                      std::string& error);

// The words of a `tint` line after the keyword: red, green and blue, whole numbers from 0 to
// 255. False with `error` saying what is wrong.
bool parseTint(const std::vector<std::string>& words, platform::Colour& tint, std::string& error);

}  // namespace vorlen::content
