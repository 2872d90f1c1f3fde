/*
 * Turns an SDL surface into the bytes of a QOI file and writes them to disk. encodeQoi walks the
 * pixels row by row and spends the shortest chunk it finds on each: a run of the previous pixel, a
 * slot of recently seen colours, a small difference, or the full colour. A decoder rebuilds the
 * same previous pixel and colour table as it reads, so their starting values and updates must
 * follow the format exactly. saveQoi takes an empty result as failure.
 */
#include "platform/sdl/qoi_file.hpp"

#include <array>
#include <fstream>

namespace vorlen::platform {

namespace {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // The highest byte goes first whatever the machine's own order: 640 becomes 0, 0, 2, 128.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

}  // namespace

std::vector<std::uint8_t> encodeQoi(SDL_Surface* picture) {
    std::vector<std::uint8_t> out;
    if (!picture || picture->w <= 0 || picture->h <= 0) return out;
    // ABGR8888 is R, G, B, A in memory on either byte order.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return out;
    out.reserve(static_cast<std::size_t>(rgba->w) * rgba->h + 32);
    out.insert(out.end(), {'q', 'o', 'i', 'f'});
    putBigEndian(out, static_cast<std::uint32_t>(rgba->w));
    putBigEndian(out, static_cast<std::uint32_t>(rgba->h));
    out.push_back(4);  // RGBA
    out.push_back(0);  // sRGB with linear alpha

    std::array<Rgba, 64> seen{};
    // Rgba's own default is opaque black, but the format starts its table with alpha 0 as well.
    // `previous` below does start as opaque black, so a picture that begins in black begins with a
    // run.
    for (auto& s : seen) s = Rgba{0, 0, 0, 0};
    Rgba previous;
    int run = 0;
    const long total = static_cast<long>(rgba->w) * rgba->h;
    long at = 0;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) +
                          static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x, ++at) {
            const Rgba px{row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]};
            if (px == previous) {
                ++run;
                // A run holds at most 62 pixels: 62 gives 0xfd, while 63 and 64 would give 0xfe
                // and 0xff, the tags of full colours. The last pixel closes its run here because
                // no differing pixel follows to do it.
                if (run == 62 || at == total - 1) {
                    out.push_back(static_cast<std::uint8_t>(0xc0 | (run - 1)));
                    run = 0;
                }
                continue;
            }
            // The pending run must be written before this pixel's chunk, or the decoder would
            // repeat the wrong colour.
            if (run > 0) {
                out.push_back(static_cast<std::uint8_t>(0xc0 | (run - 1)));
                run = 0;
            }
            const int slot = (px.r * 3 + px.g * 5 + px.b * 7 + px.a * 11) % 64;
            if (seen[static_cast<std::size_t>(slot)] == px) {
                out.push_back(static_cast<std::uint8_t>(slot));
            } else {
                seen[static_cast<std::size_t>(slot)] = px;
                if (px.a == previous.a) {
                    // The differences wrap at 8 bits, as the decoder's additions do: from 255 to 1
                    // is 1 - 255 = -254, stored as 2.
                    const auto dr = static_cast<std::int8_t>(px.r - previous.r);
                    const auto dg = static_cast<std::int8_t>(px.g - previous.g);
                    const auto db = static_cast<std::int8_t>(px.b - previous.b);
                    const int drg = dr - dg, dbg = db - dg;
                    if (dr >= -2 && dr <= 1 && dg >= -2 && dg <= 1 && db >= -2 && db <= 1) {
                        // Two bits for each channel, shifted by 2 to be unsigned. From (10, 10,
                        // 10) to (11, 10, 9) the differences 1, 0, -1 become 3, 2, 1 and the byte
                        // 0x79.
                        out.push_back(static_cast<std::uint8_t>(0x40 | (dr + 2) << 4 |
                                                                (dg + 2) << 2 | (db + 2)));
                    } else if (drg >= -8 && drg <= 7 && dg >= -32 && dg <= 31 && dbg >= -8 &&
                               dbg <= 7) {
                        // Green has six bits, and red and blue are stored relative to it. From
                        // (100, 100, 100) to (110, 112, 111), dg is 12, drg -2 and dbg -1, which
                        // gives 0xac and 0x67.
                        out.push_back(static_cast<std::uint8_t>(0x80 | (dg + 32)));
                        out.push_back(static_cast<std::uint8_t>((drg + 8) << 4 | (dbg + 8)));
                    } else {
                        out.insert(out.end(), {0xfe, px.r, px.g, px.b});
                    }
                } else {
                    out.insert(out.end(), {0xff, px.r, px.g, px.b, px.a});
                }
            }
            previous = px;
        }
    }
    SDL_FreeSurface(rgba);
    out.insert(out.end(), {0, 0, 0, 0, 0, 0, 0, 1});
    return out;
}

bool saveQoi(SDL_Surface* picture, const std::string& path, std::string& error) {
    const std::vector<std::uint8_t> bytes = encodeQoi(picture);
    if (bytes.empty()) {
        error = "cannot convert the picture for " + path + ": " + SDL_GetError();
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // One check serves for opening and writing: a stream that did not open is already failed and
    // ignores the write.
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace vorlen::platform
