#pragma once
// The canvas of the page: every draw goes to the page's 2D context with the placement rules
// of the desktop's canvas (origin, frames, scale, rotation, tint, opacity, clip, outlines).

#include "platform/canvas.hpp"

namespace vorlen::platform {

class SpriteCatalogue;

class WebCanvas final : public Canvas {
public:
    explicit WebCanvas(const SpriteCatalogue& sprites) : sprites_(sprites) {}

    // A frame's picture starts and ends: the context's state is set up and put back.
    void begin();
    void end();

    void drawSprite(const SpriteDraw& draw) override;
    void drawText(double x, double y, std::string_view text) override;
    void drawOutlinedText(double x, double y, int radius, std::string_view text, Colour main,
                          Colour outline) override;
    void fillRect(double left, double top, double right, double bottom) override;
    void clear(Colour c) override;

protected:
    void applyClip() override;

private:
    void text(double x, double y, int radius, std::string_view text, Colour main,
              Colour outline);

    const SpriteCatalogue& sprites_;
};

}  // namespace vorlen::platform
