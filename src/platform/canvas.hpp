#pragma once
// What the game draws with. The canvas keeps the drawing state (colour, font, alignment,
// opacity) itself, so that the state behaves the same whether anything is drawn or not:
// headless runs draw onto a canvas that keeps the state and draws nothing.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/colour.hpp"

namespace vorlen::platform {

enum class HAlign { Left, Centre, Right };

// World space goes through the camera; screen space is the 640 x 960 logical screen.
struct ViewTransform {
    double offsetX = 0, offsetY = 0;  // scene point drawn at the screen's top-left corner
    double scale = 1;                 // screen pixels per scene pixel
};

// A rectangle of the 640 x 960 logical screen; right and bottom exclusive.
struct ScreenRect {
    double left = 0, top = 0, right = 0, bottom = 0;
};

struct SpriteDraw {
    int sprite = -1;
    int frame = 0;
    double x = 0, y = 0;
    double scaleX = 1, scaleY = 1;
    double rotation = 0;  // degrees, counter-clockwise
    Colour tint = kWhite;
    double opacity = 1;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    Colour colour() const { return colour_; }
    void setColour(Colour c) { colour_ = c; }
    int font() const { return font_; }
    void setFont(int f) { font_ = f; }
    HAlign halign() const { return halign_; }
    void setHAlign(HAlign a) { halign_ = a; }
    double opacity() const { return opacity_; }
    void setOpacity(double a) { opacity_ = a; }
    const ViewTransform& view() const { return view_; }
    void setView(const ViewTransform& v) { view_ = v; }
    // What is drawn while a clip is set shows only inside it (the board's pieces).
    const std::optional<ScreenRect>& clip() const { return clip_; }
    void setClip(const std::optional<ScreenRect>& c) {
        clip_ = c;
        applyClip();
    }

    virtual void drawSprite(const SpriteDraw& draw) = 0;
    // Text in the current font, colour, alignment and opacity; y is the top of the line.
    virtual void drawText(double x, double y, std::string_view text) = 0;
    // Text with an outline of radius r pixels, in the current font, alignment and opacity.
    // The look is the text stamped over a (2r + 1) square in the outline colour with the main
    // text on top; the drawing colour is left as it was.
    virtual void drawOutlinedText(double x, double y, int radius, std::string_view text,
                                  Colour main, Colour outline) = 0;
    // A filled rectangle in the current colour and opacity.
    virtual void fillRect(double left, double top, double right, double bottom) = 0;
    // Clears the whole target (scene backgrounds).
    virtual void clear(Colour c) = 0;

protected:
    // Hands the clip to the device; a canvas that draws nothing keeps it only.
    virtual void applyClip() {}

private:
    std::optional<ScreenRect> clip_;
    Colour colour_ = kWhite;
    int font_ = 0;
    HAlign halign_ = HAlign::Left;
    double opacity_ = 1;
    ViewTransform view_;
};

// Draws nothing; what headless frames draw onto.
class NullCanvas final : public Canvas {
public:
    void drawSprite(const SpriteDraw&) override {}
    void drawText(double, double, std::string_view) override {}
    void drawOutlinedText(double, double, int, std::string_view, Colour, Colour) override {}
    void fillRect(double, double, double, double) override {}
    void clear(Colour) override {}
};

// Remembers every draw with the state it was made in (tests).
class RecordingCanvas final : public Canvas {
public:
    struct Entry {
        enum Kind { Sprite, Text, OutlinedText, Rect, Clear } kind = Sprite;
        SpriteDraw sprite;
        double x = 0, y = 0;
        int radius = 0;
        std::string text;
        Colour colour, main, outline;
        int font = 0;
        HAlign halign = HAlign::Left;
        std::optional<ScreenRect> clip;
    };
    std::vector<Entry> entries;

    void drawSprite(const SpriteDraw& draw) override;
    void drawText(double x, double y, std::string_view text) override;
    void drawOutlinedText(double x, double y, int radius, std::string_view text, Colour main,
                          Colour outline) override;
    void fillRect(double left, double top, double right, double bottom) override;
    void clear(Colour c) override;
};

}  // namespace vorlen::platform
