/*
 * Draws outlined text through the canvas and maps colour indices to tints. A number is formatted
 * first and then takes the same path as text.
 */
#include "core/present/text.hpp"

#include "platform/numbers.hpp"

namespace vorlen::core {

void textoColor(platform::Canvas& canvas, double x, double y, int r, std::string_view text,
                platform::Colour main, platform::Colour outline, int font) {
    const platform::Colour before = canvas.colour();
    canvas.setColour(outline);
    canvas.setFont(font);
    // The canvas composes the stamped outline and the main text once and reuses it.
    canvas.drawOutlinedText(x, y, r < 0 ? 0 : r, text, main, outline);
    // Puts back the colour read on entry; without this, later drawing would inherit the outline
    // colour.
    canvas.setColour(before);
}

void textoColor(platform::Canvas& canvas, double x, double y, int r, double number,
                platform::Colour main, platform::Colour outline, int font) {
    textoColor(canvas, x, y, r, platform::formatNumber(number), main, outline, font);
}

platform::Colour QdevolverBlend(double colourIndex) {
    static constexpr platform::Colour kTints[6] = {
        {0, 255, 0}, {0, 255, 255}, {255, 255, 0}, {255, 0, 0}, {255, 0, 255}, {255, 255, 255}};
    // The index is a double, so it is compared approximately with each whole number: 3 gives red,
    // while -1 and 6 match no entry and fall through to black.
    for (int i = 0; i < 6; ++i)
        if (platform::approxEqual(colourIndex, i)) return kTints[i];
    return platform::kBlack;
}

}  // namespace vorlen::core
