#pragma once
// Outlined text and the tints of the gem colours.

#include <string_view>

#include "platform/canvas.hpp"

namespace vorlen::core {

// Outlined text at (x, y) with an outline of radius r: the outline colour stamped around the
// point, the main colour on top, in font `font` and the alignment the caller set. The drawing
// colour is the same afterwards; the font stays selected.
void textoColor(platform::Canvas& canvas, double x, double y, int r, std::string_view text,
                platform::Colour main, platform::Colour outline, int font);
// A number is drawn as its plain decimal text ("1500").
void textoColor(platform::Canvas& canvas, double x, double y, int r, double number,
                platform::Colour main, platform::Colour outline, int font);

// The tint of a colour index: 0 green, 1 cyan, 2 yellow, 3 red, 4 magenta, 5 white; any
// other index (the floor's -1, the special pieces' 100) black.
platform::Colour QdevolverBlend(double colourIndex);

}  // namespace vorlen::core
