/*
 * Records each drawing call as an entry, in call order, instead of painting it. The colour, clip
 * and, for text, font and alignment are read at the moment of the call, so each entry carries the
 * settings it was drawn with.
 */
#include "platform/canvas.hpp"

namespace vorlen::platform {

void RecordingCanvas::drawSprite(const SpriteDraw& draw) {
    Entry e;
    e.kind = Entry::Sprite;
    e.sprite = draw;
    e.colour = colour();
    e.clip = clip();
    entries.push_back(e);
}

void RecordingCanvas::drawText(double x, double y, std::string_view text) {
    Entry e;
    e.kind = Entry::Text;
    e.x = x;
    e.y = y;
    // Copied into a string because the view's characters may be gone by the time the entry is
    // read.
    e.text = std::string(text);
    e.colour = colour();
    e.font = font();
    e.halign = halign();
    e.clip = clip();
    entries.push_back(e);
}

void RecordingCanvas::drawOutlinedText(double x, double y, int radius, std::string_view text,
                                       Colour main, Colour outline) {
    Entry e;
    e.kind = Entry::OutlinedText;
    e.x = x;
    e.y = y;
    e.radius = radius;
    e.text = std::string(text);
    e.colour = colour();
    e.main = main;
    e.outline = outline;
    e.font = font();
    e.halign = halign();
    e.clip = clip();
    entries.push_back(e);
}

void RecordingCanvas::fillRect(double left, double top, double right, double bottom) {
    Entry e;
    e.kind = Entry::Rect;
    e.x = left;
    e.y = top;
    // The far corner goes into the sprite's position: fillRect(10, 20, 110, 60) gives x 10, y 20,
    // sprite.x 110 and sprite.y 60.
    e.sprite.x = right;
    e.sprite.y = bottom;
    e.colour = colour();
    e.clip = clip();
    entries.push_back(e);
}

void RecordingCanvas::clear(Colour c) {
    Entry e;
    e.kind = Entry::Clear;
    // Takes the colour passed in, not the canvas's current one.
    e.colour = c;
    e.clip = clip();
    entries.push_back(e);
}

}  // namespace vorlen::platform
