/*
 * Turns canvas calls into calls on the page's script, one EM_JS bridge for each kind of draw.
 * Draws that would show nothing return before crossing into the page. Sprites and rectangles are
 * moved and scaled by the current view here, while text is sent with the view's offset and scale
 * beside its untouched position. Draws of a frame belong between begin() and end(), and the clip
 * is sent again at each begin().
 */
#include "platform/web/web_canvas.hpp"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "platform/sprites.hpp"

// The page's side of each draw lives in web/vorlen_web.js (VorlenWeb.canvas).
EM_JS(void, vorlenCanvasBegin, (), { VorlenWeb.canvas.begin(); });
EM_JS(void, vorlenCanvasEnd, (), { VorlenWeb.canvas.end(); });
EM_JS(void, vorlenCanvasSprite,
      (int sprite, int frame, double x, double y, double sx, double sy, double rotation,
       double originX, double originY, double width, double height, int r, int g, int b,
       double alpha),
      {
          VorlenWeb.canvas.sprite(sprite, frame, x, y, sx, sy, rotation, originX, originY, width,
                                  height, r, g, b, alpha);
      });
// The text arrives as a pointer and a byte count because a string_view need not end in a null;
// UTF8ToString reads no further than length.
EM_JS(void, vorlenCanvasText,
      (int font, int align, double x, double y, double offsetX, double offsetY, double scale,
       const char* text, int length, int radius, int r, int g, int b, int outR, int outG,
       int outB, double alpha),
      {
          VorlenWeb.canvas.text(font, align, x, y, offsetX, offsetY, scale,
                                UTF8ToString(text, length), radius, r, g, b, outR, outG, outB,
                                alpha);
      });
EM_JS(void, vorlenCanvasRect,
      (double x, double y, double w, double h, int r, int g, int b, double alpha),
      { VorlenWeb.canvas.rect(x, y, w, h, r, g, b, alpha); });
EM_JS(void, vorlenCanvasClear, (int r, int g, int b), { VorlenWeb.canvas.clear(r, g, b); });
EM_JS(void, vorlenCanvasClip, (int on, int left, int top, int width, int height),
      { VorlenWeb.canvas.clip(on, left, top, width, height); });

namespace vorlen::platform {

namespace {

// Callers have already returned on opacity of 0 or less, so in practice this caps the upper end:
// 1.5 becomes 1.
double alphaOf(double opacity) {
    return std::clamp(opacity, 0.0, 1.0);
}

}  // namespace

void WebCanvas::begin() {
    vorlenCanvasBegin();
    // The clip is sent after the page has set up its context, so a clip chosen before the frame
    // began still holds for its first draw.
    applyClip();
}

void WebCanvas::end() {
    vorlenCanvasEnd();
}

void WebCanvas::drawSprite(const SpriteDraw& draw) {
    if (draw.sprite < 0 || draw.sprite >= sprites_.size() || draw.scaleX == 0 ||
        draw.scaleY == 0 || draw.opacity <= 0)
        return;
    const SpriteInfo& info = sprites_.at(draw.sprite);
    const int frames = std::max(1, info.frames);
    // Wraps any frame number into the strip, negative ones included, where % alone would give a
    // negative result. With 4 frames, 5 gives 1 and -1 gives (-1 + 4) % 4 = 3.
    const int frame = ((draw.frame % frames) + frames) % frames;
    const ViewTransform& v = view();
    // The picture turns about its origin and a negative scale mirrors it about the origin,
    // as on the desktop; the page applies both about the origin's point on the screen.
    vorlenCanvasSprite(draw.sprite, frame, (draw.x - v.offsetX) * v.scale,
                       (draw.y - v.offsetY) * v.scale, draw.scaleX * v.scale,
                       draw.scaleY * v.scale, draw.rotation, info.originX, info.originY,
                       info.width, info.height, draw.tint.r, draw.tint.g, draw.tint.b,
                       alphaOf(draw.opacity));
}

void WebCanvas::text(double x, double y, int radius, std::string_view text, Colour main,
                     Colour outline) {
    if (opacity() <= 0 || text.empty()) return;
    const ViewTransform& v = view();
    vorlenCanvasText(font(), static_cast<int>(halign()), x, y, v.offsetX, v.offsetY, v.scale,
                     text.data(), static_cast<int>(text.size()), radius, main.r, main.g, main.b,
                     outline.r, outline.g, outline.b, alphaOf(opacity()));
}

void WebCanvas::drawText(double x, double y, std::string_view text) {
    // The parameter hides the method of the same name, hence this->. Radius 0 stands for no
    // outline, so the second colour merely repeats the first.
    this->text(x, y, 0, text, colour(), colour());
}

void WebCanvas::drawOutlinedText(double x, double y, int radius, std::string_view text,
                                 Colour main, Colour outline) {
    // Outlines wider than this are not part of the game's look (the desktop's bound too).
    constexpr int kMaxOutlineRadius = 16;
    // A radius of 20 becomes 16 and -3 becomes 0.
    this->text(x, y, std::clamp(radius, 0, kMaxOutlineRadius), text, main, outline);
}

void WebCanvas::fillRect(double left, double top, double right, double bottom) {
    if (right <= left || bottom <= top || opacity() <= 0) return;
    const ViewTransform& v = view();
    // Only the corner is shifted by the view's offset; the size is just scaled. With offset 10 and
    // scale 2, a span from 15 to 25 starts at 10 and is 20 wide.
    vorlenCanvasRect((left - v.offsetX) * v.scale, (top - v.offsetY) * v.scale,
                     (right - left) * v.scale, (bottom - top) * v.scale, colour().r, colour().g,
                     colour().b, alphaOf(opacity()));
}

void WebCanvas::clear(Colour c) {
    vorlenCanvasClear(c.r, c.g, c.b);
}

void WebCanvas::applyClip() {
    if (!clip()) {
        // A zero first argument switches clipping off; the other four are only fillers.
        vorlenCanvasClip(0, 0, 0, 0, 0);
        return;
    }
    // Whole logical pixels, as the desktop's clip.
    const ScreenRect& r = *clip();
    const int left = static_cast<int>(std::floor(r.left)),
              top = static_cast<int>(std::floor(r.top));
    // Edges round outwards so that partly covered pixels stay visible: 10.4 to 20.2 becomes left
    // 10 and width 21 - 10 = 11. A reversed rectangle gives size 0 instead of a negative one.
    vorlenCanvasClip(1, left, top, std::max(0, static_cast<int>(std::ceil(r.right)) - left),
                     std::max(0, static_cast<int>(std::ceil(r.bottom)) - top));
}

}  // namespace vorlen::platform
