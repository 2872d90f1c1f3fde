// The window's pictures as QOI files: what SDL_image reads back is the picture written, pixel
// for pixel, whatever runs, steps and repeats its pixels make.

#include "platform/sdl/qoi_file.hpp"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/sdl_canvas.hpp"

namespace vorlen::platform {
namespace {

// Both pictures are brought to one pixel format first, since the one read back may use another
// layout in memory. The values can then be compared as plain numbers.
std::vector<std::uint32_t> pixelsOf(SDL_Surface* s) {
    SdlPtr<SDL_Surface> argb(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0));
    std::vector<std::uint32_t> out;
    for (int y = 0; y < argb->h; ++y) {
        // The pitch counts bytes and may be larger than the width times 4, so the row is found on
        // a byte pointer and only then read as 32-bit pixels.
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                   static_cast<std::ptrdiff_t>(y) * argb->pitch);
        out.insert(out.end(), row, row + argb->w);
    }
    return out;
}

TEST(QoiFileTest, WhatIsReadBackIsThePictureWritten) {
    // Long runs (more than one run op holds), small and large steps, alpha changes, colours
    // met before, and noise.
    constexpr int kWidth = 150, kHeight = 7;
    SdlPtr<SDL_Surface> picture(
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(picture);
    // A fixed start gives the same noise on each run. The unsigned arithmetic wraps round, which
    // is well defined.
    std::uint32_t seed = 12345;
    for (int y = 0; y < kHeight; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(picture->pixels) +
                                             static_cast<std::ptrdiff_t>(y) * picture->pitch);
        for (int x = 0; x < kWidth; ++x) {
            seed = seed * 1664525u + 1013904223u;
            switch (y) {
                case 0:
                    // The 150 equal pixels need several run ops, as one holds at most 62.
                    row[x] = 0xff102030u;
                    break;  // one run
                case 1:
                    row[x] = 0xff000000u | static_cast<std::uint32_t>(x) * 0x010101u;
                    break;  // steps of 1
                case 2:
                    // From x = 37 the product passes 255 and carries into red: 37 * 7 is 259, so
                    // green is 3 and red is 1.
                    row[x] = 0xff000000u | static_cast<std::uint32_t>(x * 7) << 8;
                    break;  // steps of 7
                case 3:
                    // Two bits reach the top of the alpha byte, giving 0x00, 0x40, 0x80 and 0xc0;
                    // for a remainder of 4 the bit is shifted out and alpha is 0 again.
                    row[x] = static_cast<std::uint32_t>(x % 5) << 30 | 0x00aabbccu;
                    break;  // alpha
                case 4:
                    row[x] = x % 3 ? 0xffff0000u : 0x8000ff00u;
                    break;  // repeats
                default:
                    row[x] = seed;
                    break;  // noise
            }
        }
    }
    const std::vector<std::uint8_t> bytes = encodeQoi(picture.get());
    // A QOI header takes 14 bytes and the end marker 8, so anything above 22 means that pixel data
    // was written.
    ASSERT_GT(bytes.size(), 22u);
    // The stream reads straight from the vector without a copy, so bytes must stay alive and
    // unchanged until the stream is closed.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    ASSERT_TRUE(IMG_isQOI(rw));
    SdlPtr<SDL_Surface> read(IMG_LoadQOI_RW(rw));
    SDL_RWclose(rw);
    ASSERT_TRUE(read) << IMG_GetError();
    EXPECT_EQ(read->w, kWidth);
    EXPECT_EQ(read->h, kHeight);
    EXPECT_EQ(pixelsOf(read.get()), pixelsOf(picture.get()));
}

// A null picture encodes to an empty vector, while a failed save returns false and names the path
// in its message.
TEST(QoiFileTest, NoPictureGivesNothingAndAnUnwritablePathSaysSo) {
    EXPECT_TRUE(encodeQoi(nullptr).empty());
    SdlPtr<SDL_Surface> picture(
        SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ARGB8888));
    std::string error;
    EXPECT_FALSE(saveQoi(picture.get(), "/nonexistent/folder/x.qoi", error));
    EXPECT_NE(error.find("/nonexistent/folder/x.qoi"), std::string::npos);
}

}  // namespace
}  // namespace vorlen::platform
