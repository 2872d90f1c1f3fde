// The SDL canvas, drawn off screen and read back pixel by pixel.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/sdl/host.hpp"
#include "platform/sdl/sdl_canvas.hpp"
#include "platform/sprites.hpp"
#include "temp_folder.hpp"

namespace vorlen::platform {
namespace {

// Draws sprites, text and rectangles on an off-screen canvas and judges the result from the pixels
// alone. The fixture writes two small pictures, registers them as sprites and creates the canvas;
// a test then draws, scans for everything that is not black, and compares the bounding box and a
// few sample colours with positions worked out by hand. Canvas settings such as view, font and
// opacity last from call to call within a test, so the order of the calls matters. The text cache
// is also tested without a canvas.
constexpr Colour kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0};

// A 20 x 10 frame whose left half is red and right half green, then an all-blue frame and an
// all-yellow one: where a picture lands, which way it faces and which frame shows can all be
// read from pixels.
constexpr char kMarkerSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="60" height="10">
<rect x="0" y="0" width="10" height="10" fill="#ff0000"/>
<rect x="10" y="0" width="10" height="10" fill="#00ff00"/>
<rect x="20" y="0" width="20" height="10" fill="#0000ff"/>
<rect x="40" y="0" width="20" height="10" fill="#ffff00"/></svg>)";
// A white opaque picture takes on a tint exactly and shows opacity as plain grey, which keeps the
// expected colours easy to work out.
constexpr char kWhiteSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">
<rect width="10" height="10" fill="#ffffff"/></svg>)";

// The starting values are inside out, so the first pixel found sets all four edges through min and
// max, and a box that never met a pixel counts as empty. Since the edges are inclusive, the width
// is right - left + 1.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
    bool empty() const { return right < left; }
};

class RenderTest : public ::testing::Test {
protected:
    // Runs before each test, so no canvas setting carries over from one test to the next. Some
    // tests add sprites after the canvas has been created and still draw them, so the canvas has
    // to see later additions to sprites_.
    void SetUp() override {
        testing::writeBytes(folder_.file("marker.svg"), kMarkerSvg);
        testing::writeBytes(folder_.file("white.svg"), kWhiteSvg);
        // The same picture is registered twice: marker_ has its origin in the middle of a frame,
        // markerCorner_ at the top left, where the drawing position is also the first pixel
        // covered.
        marker_ = addSprite("marker", "marker.svg", 3, 20, 10, 10, 5);
        markerCorner_ = addSprite("markerCorner", "marker.svg", 3, 20, 10, 0, 0);
        white_ = addSprite("white", "white.svg", 1, 10, 10, 0, 0);
        std::string error;
        offscreen_ = createOffscreenCanvas(AssetPaths{VORLEN_TEST_ASSET_DIR}, sprites_, error);
        ASSERT_TRUE(offscreen_) << error;
    }
    int addSprite(const std::string& name, const std::string& file, int frames, double w, double h,
                  double ox, double oy) {
        SpriteInfo info;
        info.name = name;
        info.file = folder_.file(file);  // absolute: the sprite folder does not apply
        info.frames = frames;
        info.width = w;
        info.height = h;
        info.originX = ox;
        info.originY = oy;
        return sprites_.add(info);
    }

    Canvas& canvas() { return offscreen_->canvas(); }
    Colour at(int x, int y) { return offscreen_->pixel(x, y); }
    void blank() { canvas().clear(kBlack); }

    // The pixels within `area` that are not black.
    Box inked(int left = 0, int top = 0, int right = 639, int bottom = 959) {
        Box box;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (!(at(x, y) == kBlack)) {
                    box.left = std::min(box.left, x);
                    box.right = std::max(box.right, x);
                    box.top = std::min(box.top, y);
                    box.bottom = std::max(box.bottom, y);
                }
        return box;
    }

    SpriteDraw sprite(int index, double x, double y) {
        // Frame, scale, rotation, tint and opacity keep the defaults of SpriteDraw; a test changes
        // only what it is about.
        SpriteDraw d;
        d.sprite = index;
        d.x = x;
        d.y = y;
        return d;
    }

    testing::TempFolder folder_;
    SpriteCatalogue sprites_;
    // Members are destroyed in reverse order, so the canvas goes before the catalogue it was
    // created with and before the folder that holds the pictures.
    std::unique_ptr<OffscreenCanvas> offscreen_;
    int marker_ = -1, markerCorner_ = -1, white_ = -1;
};

// ---- sprites ----

TEST_F(RenderTest, SpriteIsPlacedByItsOrigin) {
    canvas().drawSprite(sprite(marker_, 100, 200));  // origin (10, 5): spans 90..109, 195..204
    const Box box = inked();
    EXPECT_EQ(box.left, 90);
    EXPECT_EQ(box.right, 109);
    EXPECT_EQ(box.top, 195);
    EXPECT_EQ(box.bottom, 204);
    // Red covers columns 90 to 99 and green 100 to 109, so these two samples also show that the
    // picture is not mirrored.
    EXPECT_EQ(at(92, 200), kRed);
    EXPECT_EQ(at(107, 200), kGreen);
}

TEST_F(RenderTest, FrameIndexWrapsAroundTheStrip) {
    struct Case {
        int frame;
        Colour left, right;
    };
    const Case first{0, kRed, kGreen}, second{1, kBlue, kBlue}, third{2, kYellow, kYellow};
    // Frames count modulo 3 in both directions: 5 shows frame 2, and -1 shows frame 2 as well. A
    // bare % in C++ would give -1 there, so negative frames need their own handling.
    for (const Case c :
         {first, second, third, Case{3, kRed, kGreen}, Case{5, kYellow, kYellow},
          Case{-1, kYellow, kYellow}, Case{-2, kBlue, kBlue}, Case{-3, kRed, kGreen}}) {
        blank();
        SpriteDraw d = sprite(markerCorner_, 300, 300);
        d.frame = c.frame;
        canvas().drawSprite(d);
        EXPECT_EQ(at(302, 305), c.left) << "frame " << c.frame;
        EXPECT_EQ(at(318, 305), c.right) << "frame " << c.frame;
        EXPECT_EQ(at(321, 305), kBlack) << "frame " << c.frame;  // one frame only
    }
}

// The centred origin leaves ten columns on each side, and doubling makes that twenty: 100 - 20 =
// 80 to 100 + 20 - 1 = 119. Plain mirroring covers the same box as before, so only the red and
// green columns can reveal it.
TEST_F(RenderTest, ScaleGrowsAndNegativeScaleMirrorsAboutTheOrigin) {
    struct Case {
        const char* what;
        double scaleX, scaleY;
        Box expected;
        int redX, greenX;  // a column of each half, on row 200
    };
    // The marker's origin is (10, 5), drawn at (100, 200).
    const Case cases[] = {
        {"double width", 2, 1, {80, 195, 119, 204}, 85, 115},
        {"double both", 2, 2, {80, 190, 119, 209}, 85, 115},
        {"mirrored", -1, 1, {90, 195, 109, 204}, 107, 92},
        {"mirrored, double", -2, 1, {80, 195, 119, 204}, 115, 85},
    };
    for (const Case& c : cases) {
        blank();
        SpriteDraw d = sprite(marker_, 100, 200);
        d.scaleX = c.scaleX;
        d.scaleY = c.scaleY;
        canvas().drawSprite(d);
        const Box box = inked(0, 150, 200, 250);
        EXPECT_EQ(box.left, c.expected.left) << c.what;
        EXPECT_EQ(box.top, c.expected.top) << c.what;
        EXPECT_EQ(box.right, c.expected.right) << c.what;
        EXPECT_EQ(box.bottom, c.expected.bottom) << c.what;
        EXPECT_EQ(at(c.redX, 200), kRed) << c.what;
        EXPECT_EQ(at(c.greenX, 200), kGreen) << c.what;
    }
}

TEST_F(RenderTest, MirroringAnOffCentreOriginKeepsTheOriginInPlace) {
    SpriteInfo info = sprites_.at(markerCorner_);
    info.name = "markerLeft";
    // Four columns lie left of the origin and sixteen right of it. Mirrored, the sixteen reach
    // down to 100 - 16 = 84 and the four up to 103, so a flip within the unmirrored box would give
    // the wrong edges. The red half ends up at 94 to 103.
    info.originX = 4;
    const int index = sprites_.add(info);
    SpriteDraw d = sprite(index, 100, 200);
    d.scaleX = -1;
    canvas().drawSprite(d);  // unmirrored it spans 96..115; mirrored about x = 100: 84..103
    const Box box = inked(0, 150, 200, 250);
    EXPECT_EQ(box.left, 84);
    EXPECT_EQ(box.right, 103);
    EXPECT_EQ(at(101, 205), kRed);
    EXPECT_EQ(at(86, 205), kGreen);
}

TEST_F(RenderTest, RotationTurnsCounterClockwiseAroundTheOrigin) {
    SpriteDraw d = sprite(markerCorner_, 200, 300);
    // Rotation is in degrees. The frame's 20-pixel width becomes the height of the box.
    d.rotation = 90;
    canvas().drawSprite(d);
    // Turned a quarter counter-clockwise about its top-left corner, the strip points up:
    // it covers x 200..209, y 280..299, red nearest the origin.
    const Box box = inked(150, 250, 250, 350);
    // One pixel of tolerance allows for rounding at the edges of a turned picture; the colour
    // samples lie well inside their halves.
    EXPECT_NEAR(box.left, 200, 1);
    EXPECT_NEAR(box.right, 209, 1);
    EXPECT_NEAR(box.top, 280, 1);
    EXPECT_NEAR(box.bottom, 299, 1);
    EXPECT_EQ(at(205, 295), kRed);
    EXPECT_EQ(at(205, 285), kGreen);
}

TEST_F(RenderTest, TurnedOpaquePictureLeavesItsCornersTransparent) {
    // The blue background tells transparent corners from ones filled with black or white.
    canvas().clear(kBlue);
    SpriteDraw d = sprite(white_, 100, 100);  // every pixel opaque
    d.rotation = 45;
    canvas().drawSprite(d);
    // The 10x10 square turned about its top-left corner: its bounding box is x 100..114,
    // y 93..107, and the box's corners lie outside the square.
    EXPECT_EQ(at(107, 100), kWhite);
    for (const auto& [x, y] :
         {std::pair{101, 94}, std::pair{113, 94}, std::pair{101, 106}, std::pair{113, 106}})
        EXPECT_EQ(at(x, y), kBlue) << x << "," << y;
}

TEST_F(RenderTest, SpritesGoThroughTheViewTransform) {
    // The view subtracts its corner and then scales: (100 - 50) * 2 = 100 and (200 - 100) * 2 =
    // 200. The sprite's size is doubled too.
    canvas().setView(ViewTransform{50, 100, 2});
    canvas().drawSprite(sprite(markerCorner_, 100, 200));  // screen (100, 200), 40 x 20
    const Box box = inked();
    EXPECT_EQ(box.left, 100);
    EXPECT_EQ(box.top, 200);
    EXPECT_EQ(box.right, 139);
    EXPECT_EQ(box.bottom, 219);
    EXPECT_EQ(at(110, 210), kRed);
    EXPECT_EQ(at(130, 210), kGreen);
}

TEST_F(RenderTest, TintAndOpacityApply) {
    struct Case {
        Colour tint;
        double opacity;
        Colour expected;
    };
    // Each channel is the picture's value times the tint, blended over black by opacity. Half of
    // 255 is 127.5, hence the tolerance of 1 for either rounding.
    const Case cases[] = {
        {kWhite, 1, kWhite},
        {Colour{0, 255, 255}, 1, Colour{0, 255, 255}},
        {Colour{255, 0, 255}, 1, Colour{255, 0, 255}},
        {kWhite, 0.5, Colour{128, 128, 128}},
        {kYellow, 0.5, Colour{128, 128, 0}},
        {kWhite, 0, kBlack},
    };
    for (const Case& c : cases) {
        blank();
        SpriteDraw d = sprite(white_, 10, 10);
        d.tint = c.tint;
        d.opacity = c.opacity;
        canvas().drawSprite(d);
        const Colour got = at(15, 15);
        EXPECT_NEAR(got.r, c.expected.r, 1) << int(c.tint.r) << " " << c.opacity;
        EXPECT_NEAR(got.g, c.expected.g, 1) << int(c.tint.g) << " " << c.opacity;
        EXPECT_NEAR(got.b, c.expected.b, 1) << int(c.tint.b) << " " << c.opacity;
    }
}

TEST_F(RenderTest, MissingPictureIsReportedOnceAndDrawsNothing) {
    // The sprite is added without complaint although its file does not exist; the message comes
    // with the drawing, which is why stderr is captured around the two draws.
    const int missing = addSprite("Qspr_nowhere", "nowhere.svg", 1, 10, 10, 0, 0);
    ::testing::internal::CaptureStderr();
    canvas().drawSprite(sprite(missing, 10, 10));
    canvas().drawSprite(sprite(missing, 50, 50));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(inked().empty());
    EXPECT_NE(said.find("missing asset: picture"), std::string::npos) << said;
    EXPECT_NE(said.find("nowhere.svg (sprite Qspr_nowhere)"), std::string::npos) << said;
    // The first and the last occurrence are at the same place, so the second draw added no
    // message.
    EXPECT_EQ(said.find("missing asset"), said.rfind("missing asset")) << said;
}

TEST_F(RenderTest, UnknownSpriteIndexDrawsNothing) {
    // One index lies below the catalogue's range and one above it.
    for (int index : {-1, 999}) canvas().drawSprite(sprite(index, 10, 10));
    EXPECT_TRUE(inked().empty());
}

TEST_F(RenderTest, GamePicturesLoadAtTheirManifestSizes) {
    SpriteCatalogue game;
    std::string error;
    ASSERT_TRUE(game.load(std::string(VORLEN_TEST_ASSET_DIR) + "/sprites/sprites.txt", error))
        << error;
    auto offscreen = createOffscreenCanvas(AssetPaths{VORLEN_TEST_ASSET_DIR}, game, error);
    ASSERT_TRUE(offscreen) << error;
    for (const char* name : {"Qspr_fondoInicio", "Qspr_titulo", "Qspr_gema"}) {
        const int index = game.find(name);
        ASSERT_GE(index, 0) << name;
        const SpriteInfo& info = game.at(index);
        offscreen->canvas().clear(kBlack);
        SpriteDraw d;
        d.sprite = index;
        // Drawing at the origin puts the frame's top-left corner at (0, 0), so the middle of the
        // frame is at half its width and height.
        d.x = info.originX;
        d.y = info.originY;
        ::testing::internal::CaptureStderr();
        offscreen->canvas().drawSprite(d);
        // Any complaint about loading or drawing the picture would appear on stderr, so it has to
        // stay empty.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << name;
        // Something shows near the middle of the picture's first frame.
        bool inkedNearMiddle = false;
        const int cx = static_cast<int>(info.width / 2), cy = static_cast<int>(info.height / 2);
        // A window of 17 x 17 pixels is searched because the exact centre may be transparent or
        // black.
        for (int dy = -8; dy <= 8 && !inkedNearMiddle; ++dy)
            for (int dx = -8; dx <= 8 && !inkedNearMiddle; ++dx)
                inkedNearMiddle = !(offscreen->pixel(cx + dx, cy + dy) == kBlack);
        EXPECT_TRUE(inkedNearMiddle) << name;
    }
}

// ---- text ----

TEST_F(RenderTest, TextIsDrawnInTheCanvasColourAndOpacity) {
    canvas().setColour(kYellow);
    canvas().drawText(100, 100, "8888");
    const Box box = inked();
    ASSERT_FALSE(box.empty());
    EXPECT_GE(box.top, 100);
    Colour brightest = kBlack;
    for (int y = box.top; y <= box.bottom; ++y)
        for (int x = box.left; x <= box.right; ++x) {
            const Colour c = at(x, y);
            // Smoothed glyph edges are darker yellows: blue stays 0 and red equals green at any
            // coverage. Only fully covered pixels reach the pure colour, which is why the
            // brightest one is compared with kYellow.
            EXPECT_EQ(c.b, 0);
            EXPECT_EQ(c.r, c.g);
            if (c.r > brightest.r) brightest = c;
        }
    EXPECT_EQ(brightest, kYellow);

    blank();
    canvas().setColour(kWhite);
    canvas().setOpacity(0.5);
    canvas().drawText(100, 100, "8888");
    int brightestHalf = 0;
    // The text and its position are the same, so the box measured before still encloses it.
    for (int y = box.top; y <= box.bottom; ++y)
        for (int x = box.left; x <= box.right; ++x)
            brightestHalf = std::max<int>(brightestHalf, at(x, y).r);
    EXPECT_NEAR(brightestHalf, 128, 1);
}

TEST_F(RenderTest, AlignmentPlacesTheLeftCentreOrRightEdgeAtX) {
    // Draws the text with one alignment on a blank canvas and returns its box. The font and the
    // anchor x = 320 stay the same, so differences between boxes come from alignment alone.
    auto drawAligned = [&](HAlign align) {
        blank();
        canvas().setHAlign(align);
        canvas().drawText(320, 100, "1500");
        return inked();
    };
    const Box left = drawAligned(HAlign::Left);
    const Box centre = drawAligned(HAlign::Centre);
    const Box right = drawAligned(HAlign::Right);
    ASSERT_FALSE(left.empty());
    EXPECT_NEAR(left.left, 320, 3);  // the glyphs' own side bearing only
    EXPECT_LE(right.right, 320);
    EXPECT_NEAR(right.right, 320, 3);
    // Centred text sits halfway between the two.
    const int shiftToRight = left.left - right.left;
    // The shift is about the width of the text. Were it close to zero, the check of the centred
    // text would pass whatever the alignment did.
    EXPECT_GT(shiftToRight, 40);
    EXPECT_NEAR(left.left - centre.left, shiftToRight / 2.0, 1);
    for (const Box& b : {centre, right}) {
        // Alignment may only move the text; its width and height position must not change.
        EXPECT_EQ(b.right - b.left, left.right - left.left);
        EXPECT_EQ(b.top, left.top);
    }
}

TEST_F(RenderTest, TextGoesThroughTheViewTransform) {
    canvas().drawOutlinedText(100, 100, 2, "25", kRed, kBlue);
    const Box plain = inked();
    blank();
    // A negative view corner moves things right: 40 + 60 = 100 across and 140 - 40 = 100 down, the
    // same screen position as the first drawing.
    canvas().setView(ViewTransform{-60, 40, 1});
    canvas().drawOutlinedText(40, 140, 2, "25", kRed, kBlue);  // screen (100, 100)
    const Box moved = inked();
    EXPECT_EQ(moved.left, plain.left);
    EXPECT_EQ(moved.top, plain.top);
    blank();
    canvas().setView(ViewTransform{50, 50, 2});
    canvas().drawText(100, 100, "25");  // screen (100, 100), twice the size
    const Box zoomed = inked();
    // The first box includes the outline, 2 pixels on each side, so 4 are taken off before
    // doubling to get the width of the bare text.
    EXPECT_NEAR(zoomed.right - zoomed.left, 2 * (plain.right - plain.left - 4), 3);
}

TEST_F(RenderTest, UnknownFontNumberFallsBackToFontZero) {
    canvas().setFont(0);
    canvas().drawText(50, 50, "Vorlen 42");
    const Box zero = inked();
    blank();
    // There is no font 17; all four edges must match those of font 0.
    canvas().setFont(17);
    canvas().drawText(50, 50, "Vorlen 42");
    const Box unknown = inked();
    EXPECT_EQ(unknown.left, zero.left);
    EXPECT_EQ(unknown.right, zero.right);
    EXPECT_EQ(unknown.top, zero.top);
    EXPECT_EQ(unknown.bottom, zero.bottom);
    blank();
    canvas().setFont(3);
    canvas().drawText(50, 50, "Vorlen 42");
    // Without this check the test would also pass if setFont had no effect at all.
    EXPECT_NE(inked().right, zero.right);  // font 3 really is another font
}

TEST_F(RenderTest, OutlinedTextHasItsOutlineAroundAndMainColourInside) {
    for (int font = 0; font <= 3; ++font)
        for (int radius : {1, 2}) {
            // Names the combination in any failure, since all eight run through the same checks.
            SCOPED_TRACE("font " + std::to_string(font) + " radius " + std::to_string(radius));
            blank();
            canvas().setFont(font);
            canvas().drawText(100, 100, "1500");
            // The plain text is measured for each font, because glyph sizes and side margins
            // differ between fonts.
            const Box plain = inked();

            blank();
            canvas().drawOutlinedText(100, 100, radius, "1500", kRed, kBlue);
            const Box outlined = inked();
            // The outline reaches about `radius` beyond the plain text on every side.
            EXPECT_NEAR(outlined.left, plain.left - radius, 1);
            EXPECT_NEAR(outlined.right, plain.right + radius, 1);
            EXPECT_NEAR(outlined.top, plain.top - radius, 1);
            EXPECT_NEAR(outlined.bottom, plain.bottom + radius, 1);

            int red = 0, blue = 0;
            for (int y = outlined.top; y <= outlined.bottom; ++y)
                for (int x = outlined.left; x <= outlined.right; ++x) {
                    const Colour c = at(x, y);
                    // Green would mean a third colour got in: any blend of red, blue and the black
                    // background has none.
                    EXPECT_EQ(c.g, 0);
                    // The thresholds count only nearly pure pixels and leave out the blended ones
                    // where the two colours meet.
                    if (c.r > 200 && c.b < 30) ++red;
                    if (c.b > 200 && c.r < 30) ++blue;
                }
            EXPECT_GT(red, 20);
            EXPECT_GT(blue, 20);
            // The first ink met from the left, on any row, is outline.
            for (int y = outlined.top + radius; y <= outlined.bottom - radius; ++y)
                for (int x = outlined.left; x <= outlined.right; ++x) {
                    const Colour c = at(x, y);
                    if (c == kBlack) continue;
                    EXPECT_GE(c.b, c.r) << "row " << y;
                    break;
                }
        }
}

TEST_F(RenderTest, OutlinedTextKeepsTheAlignmentOfThePlainText) {
    for (HAlign align : {HAlign::Left, HAlign::Centre, HAlign::Right}) {
        canvas().setHAlign(align);
        blank();
        canvas().drawText(320, 400, "12345");
        const Box plain = inked();
        blank();
        canvas().drawOutlinedText(320, 400, 2, "12345", kRed, kBlue);
        const Box outlined = inked();
        // The outline has to extend equally on both sides of where the plain text stands. If the
        // wider outlined text were aligned instead, left-aligned text would begin at plain.left, 2
        // pixels too far right and outside the tolerance.
        EXPECT_NEAR(outlined.left, plain.left - 2, 1) << static_cast<int>(align);
        EXPECT_NEAR(outlined.right, plain.right + 2, 1) << static_cast<int>(align);
    }
}

TEST_F(RenderTest, OutlinedTextLeavesTheDrawingStateAlone) {
    // Neither green nor font 2 is used by the outlined call itself, so a setting left changed by
    // it would show.
    canvas().setColour(kGreen);
    canvas().setFont(2);
    canvas().drawOutlinedText(100, 100, 2, "42", kRed, kBlue);
    EXPECT_EQ(canvas().colour(), kGreen);
    EXPECT_EQ(canvas().font(), 2);
    // And the next plain text is green, not a colour of the outlined one.
    blank();
    canvas().drawText(100, 100, "42");
    const Box box = inked();
    ASSERT_FALSE(box.empty());
    for (int y = box.top; y <= box.bottom; ++y)
        for (int x = box.left; x <= box.right; ++x) {
            EXPECT_EQ(at(x, y).r, 0);
            EXPECT_EQ(at(x, y).b, 0);
        }
}

TEST_F(RenderTest, RadiusZeroShowsOnlyTheMainColour) {
    canvas().drawText(100, 100, "77");
    const Box plain = inked();
    blank();
    // With no radius the outline has exactly the shape of the text. Blue beneath it would shine
    // through the smoothed edges, so even a trace of blue fails.
    canvas().drawOutlinedText(100, 100, 0, "77", kRed, kBlue);
    const Box box = inked();
    EXPECT_EQ(box.left, plain.left);
    EXPECT_EQ(box.right, plain.right);
    int brightest = 0;
    for (int y = box.top; y <= box.bottom; ++y)
        for (int x = box.left; x <= box.right; ++x) {
            EXPECT_EQ(at(x, y).b, 0);
            brightest = std::max<int>(brightest, at(x, y).r);
        }
    EXPECT_EQ(brightest, 255);
}

TEST_F(RenderTest, OutlinedTextFollowsTheCanvasOpacity) {
    canvas().setOpacity(0.5);
    canvas().drawOutlinedText(100, 100, 2, "88", kRed, kBlue);
    const Box box = inked();
    int red = 0, blue = 0;
    for (int y = box.top; y <= box.bottom; ++y)
        for (int x = box.left; x <= box.right; ++x) {
            red = std::max<int>(red, at(x, y).r);
            blue = std::max<int>(blue, at(x, y).b);
        }
    // The opacity has to apply once to the finished text. Outline copies blended over each other
    // at half opacity would grow brighter where they overlap: two of them already give 0.75 * 255,
    // about 191.
    EXPECT_NEAR(red, 128, 2);
    EXPECT_NEAR(blue, 128, 2);
}

TEST_F(RenderTest, OutlinedTextCacheStaysWithinItsCap) {
    // The cast gives access to the cache counters and throws if the canvas is of another type.
    auto& sdl = dynamic_cast<SdlCanvas&>(canvas());
    for (int i = 0; i < 5000; ++i) {
        // Every round draws a new number, so each one needs a new cache entry, and the radius
        // alternates between 1 and 2.
        canvas().drawOutlinedText(10, 10, 1 + i % 2, std::to_string(100000 + i), kWhite, kBlack);
        ASSERT_LE(sdl.outlinedCacheSize(), sdl.outlinedCacheCap());
    }
    // The cache ends up exactly full, so it makes room entry by entry and does not empty itself
    // when the cap is reached.
    EXPECT_EQ(sdl.outlinedCacheSize(), sdl.outlinedCacheCap());
    // A text drawn again after being evicted composes afresh and still draws.
    blank();
    canvas().drawOutlinedText(100, 100, 2, "100000", kRed, kBlue);
    EXPECT_FALSE(inked().empty());
}

TEST_F(RenderTest, EmptyTextDrawsNothing) {
    canvas().drawText(10, 10, "");
    canvas().drawOutlinedText(10, 10, 2, "", kRed, kBlue);
    EXPECT_TRUE(inked().empty());
}

// ---- rectangles, clearing, screenshots ----

TEST_F(RenderTest, FillRectUsesColourOpacityAndView) {
    canvas().setColour(kRed);
    // The arguments are two corners, and the right and bottom edges are excluded: 10 to 30 paints
    // columns 10 to 29.
    canvas().fillRect(10, 20, 30, 40);
    EXPECT_EQ(at(10, 20), kRed);
    EXPECT_EQ(at(29, 39), kRed);
    EXPECT_EQ(at(30, 39), kBlack);
    EXPECT_EQ(at(29, 40), kBlack);

    canvas().setOpacity(0.5);
    canvas().setColour(kBlue);
    // Half-opaque blue over the red already there leaves about half of each, 127 and 128.
    canvas().fillRect(10, 20, 30, 40);
    const Colour mixed = at(15, 25);
    EXPECT_NEAR(mixed.r, 127, 2);
    EXPECT_NEAR(mixed.b, 128, 2);

    // The opacity is still 0.5 here. Clearing must ignore it, or the remains of the old rectangle
    // would start the box at 10 instead of 20.
    blank();
    canvas().setOpacity(1);
    canvas().setView(ViewTransform{100, 100, 2});
    // (110 - 100) * 2 = 20 and (120 - 100) * 2 = 40, with the last column excluded.
    canvas().fillRect(110, 110, 120, 120);  // screen 20..39
    const Box box = inked();
    EXPECT_EQ(box.left, 20);
    EXPECT_EQ(box.right, 39);
}

TEST_F(RenderTest, ClearFillsTheWholeScreen) {
    canvas().setView(ViewTransform{500, 500, 3});  // clearing ignores the camera
    canvas().clear(kGreen);
    // Two opposite corners and the centre; through this view a filled rectangle the size of the
    // screen would miss at least one of them.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{639, 959}, std::pair{320, 480}})
        EXPECT_EQ(at(x, y), kGreen);
}

TEST_F(RenderTest, ScreenshotWritesA640By960Png) {
    canvas().clear(kBlue);
    // The corner origin places the red half over pixel (0, 0), which is the one read back from the
    // file.
    canvas().drawSprite(sprite(markerCorner_, 0, 0));
    const std::string path = folder_.file("shot.png");
    std::string error;
    ASSERT_TRUE(offscreen_->savePng(path, error)) << error;
    std::unique_ptr<SDL_Surface, SdlDeleter> loaded(IMG_Load(path.c_str()));
    ASSERT_TRUE(loaded) << IMG_GetError();
    EXPECT_EQ(loaded->w, 640);
    EXPECT_EQ(loaded->h, 960);
    Uint8 r, g, b;
    // Only the first pixel is read. SDL_GetRGB decodes it by the loaded surface's own format, so
    // the channel order does not matter.
    SDL_GetRGB(*static_cast<Uint32*>(loaded->pixels), loaded->format, &r, &g, &b);
    EXPECT_EQ(r, 255);  // the marker's red corner
    EXPECT_EQ(g, 0);

    // Saving does not create folders; it returns false and fills in the error.
    EXPECT_FALSE(offscreen_->savePng(folder_.file("no/such/folder/shot.png"), error));
    EXPECT_FALSE(error.empty());
}

TEST(OffscreenCanvasTest, MissingFontManifestIsAnError) {
    SpriteCatalogue none;
    std::string error;
    // Failure is a null canvas together with a message that names the file.
    EXPECT_FALSE(createOffscreenCanvas(AssetPaths{"/nonexistent/vorlen"}, none, error));
    EXPECT_NE(error.find("fonts.txt"), std::string::npos) << error;
}

// ---- the text cache on its own ----

TEST(TextCacheTest, EvictsTheLeastRecentlyUsedBeyondItsBounds) {
    // At most 3 entries and 1000 pixels, small enough for each bound to be exceeded separately.
    TextCache cache(3, 1000);
    auto key = [](const char* text) { return TextCache::Key{0, 1, text, kWhite, kBlack}; };
    // Only the sizes are set, since width times height is what counts towards the pixel budget.
    auto entry = [](int w, int h) {
        TextCache::Entry e;
        e.width = w;
        e.height = h;
        return e;
    };
    cache.insert(key("a"), entry(10, 10));
    cache.insert(key("b"), entry(10, 10));
    cache.insert(key("c"), entry(10, 10));
    // Looking an entry up counts as using it, so even the checks below change the order: after
    // them a is the oldest, then c, then d.
    ASSERT_TRUE(cache.find(key("a")));  // "a" is now the most recent; "b" the oldest
    cache.insert(key("d"), entry(10, 10));
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_FALSE(cache.find(key("b")));
    EXPECT_TRUE(cache.find(key("a")));
    EXPECT_TRUE(cache.find(key("c")));
    EXPECT_TRUE(cache.find(key("d")));

    // The pixel budget evicts too, oldest first ("a", then "c")...
    cache.insert(key("big"), entry(30, 30));
    // Adding 900 pixels to 300 makes 1200. Dropping a leaves 1100 and dropping c leaves 1000,
    // which is allowed because the budget is inclusive.
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.pixels(), 1000u);
    EXPECT_TRUE(cache.find(key("d")));
    EXPECT_FALSE(cache.find(key("c")));
    // ...but never the entry just added.
    cache.insert(key("huge"), entry(50, 50));
    // The new entry's 2500 pixels exceed the budget alone; everything else is evicted and it
    // stays, so a text can be drawn however large it is.
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_TRUE(cache.find(key("huge")));
}

TEST(TextCacheTest, KeysDifferByEveryField) {
    // Both bounds are far from reached, so a smaller size can only mean that two keys were taken
    // for the same one.
    TextCache cache(100, 1 << 20);
    const TextCache::Key base{0, 1, "10", kWhite, kBlack};
    // The first key stays as the base and each of the other four changes one field.
    std::vector<TextCache::Key> keys(5, base);
    keys[1].font = 1;
    keys[2].radius = 2;
    keys[3].main = kRed;
    keys[4].outline = kBlue;
    for (const auto& k : keys) cache.insert(k, TextCache::Entry{});
    EXPECT_EQ(cache.size(), keys.size());
    TextCache::Key other = base;
    other.text = "11";
    // The text is the fifth field, checked by a lookup that must miss.
    EXPECT_FALSE(cache.find(other));
}

}  // namespace
}  // namespace vorlen::platform
