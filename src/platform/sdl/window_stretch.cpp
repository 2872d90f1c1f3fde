/*
 * Finds where two pictures differ and redraws just the window pixels that depend on those places,
 * with a bilinear filter. changedRects() gives rectangles in source pixels, reach() turns such a
 * rectangle into target pixels, and stretch() draws that area. setGeometry() has to come first: it
 * builds the per-column and per-row tables the other two read, and until then the viewport is
 * empty and nothing is drawn. stretch() is const but writes the shared row buffer blended_, so one
 * object must not draw on two threads at once.
 */
#include "platform/sdl/window_stretch.hpp"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#define VORLEN_STRETCH_SSE2 1
#else
#define VORLEN_STRETCH_SSE2 0
#endif

namespace vorlen::platform {

namespace {

constexpr std::uint32_t kOpaque = 0xff000000u;

// a + (b - a) * weight / 256 on each of the three colour bytes at once: red and blue share
// one multiply, green has its own.
inline std::uint32_t blend(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
    // The weight runs from 0 to 256, not 255, so both ends are exact: 256 gives b unchanged.
    // Channels 100 and 200 at weight 64 give (100 * 192 + 200 * 64) >> 8 = 125.
    const std::uint32_t keep = 256 - weight;
    // A channel times 256 needs 16 bits, so blue's product ends just below red's and neither
    // spills into the other. The masks drop the high byte, which comes out as 0.
    const std::uint32_t redBlue =
        (((a & 0xff00ffu) * keep + (b & 0xff00ffu) * weight) >> 8) & 0xff00ffu;
    const std::uint32_t green =
        (((a & 0x00ff00u) * keep + (b & 0x00ff00u) * weight) >> 8) & 0x00ff00u;
    return redBlue | green;
}

PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that do not meet get a size of 0 rather than a negative one.
    return PixelRect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

}  // namespace

std::vector<PixelRect> changedRects(const std::uint32_t* before, const std::uint32_t* after,
                                    int width, int height, int pitch, int tileSize) {
    std::vector<PixelRect> rects;
    // A tile size of 0 would divide by zero below and never advance the band loop.
    tileSize = std::max(1, tileSize);
    // Rounded up, so a narrower last tile covers the rest: 650 pixels in tiles of 32 make 21
    // tiles, the last 10 wide.
    const int tilesAcross = (width + tileSize - 1) / tileSize;
    std::vector<char> changed(static_cast<std::size_t>(tilesAcross));
    // The rectangles that reach the bottom of the band above: a run of the same columns in
    // this band extends one of them instead of starting another.
    std::vector<std::size_t> open, stillOpen;
    for (int top = 0; top < height; top += tileSize) {
        const int bottom = std::min(height, top + tileSize);
        std::fill(changed.begin(), changed.end(), 0);
        for (int y = top; y < bottom; ++y) {
            const std::uint32_t* a = before + static_cast<std::ptrdiff_t>(y) * pitch;
            const std::uint32_t* b = after + static_cast<std::ptrdiff_t>(y) * pitch;
            // Comparing the whole row first spares the per-tile work on rows that did not change.
            if (std::equal(a, a + width, b)) continue;
            for (int t = 0; t < tilesAcross; ++t) {
                if (changed[static_cast<std::size_t>(t)]) continue;
                const int left = t * tileSize, right = std::min(width, left + tileSize);
                changed[static_cast<std::size_t>(t)] = !std::equal(a + left, a + right, b + left);
            }
        }
        stillOpen.clear();
        for (int t = 0; t < tilesAcross;) {
            if (!changed[static_cast<std::size_t>(t)]) {
                ++t;
                continue;
            }
            int end = t;
            while (end < tilesAcross && changed[static_cast<std::size_t>(end)]) ++end;
            const int left = t * tileSize, right = std::min(width, end * tileSize);
            t = end;
            // Only a run with the same left edge and width continues a rectangle; a wider or
            // narrower one starts its own. With tiles of 32, columns 2 and 3 changed in the first
            // two bands give one rectangle at 64, 0 of 64 x 64.
            const auto above = std::find_if(open.begin(), open.end(), [&](std::size_t i) {
                return rects[i].x == left && rects[i].w == right - left;
            });
            if (above != open.end()) {
                rects[*above].h = bottom - rects[*above].y;
                stillOpen.push_back(*above);
            } else {
                rects.push_back(PixelRect{left, top, right - left, bottom - top});
                // Indices are kept rather than pointers because push_back may move the rectangles.
                stillOpen.push_back(rects.size() - 1);
            }
        }
        // Rectangles that this band did not continue drop out here, so a later run below a gap
        // cannot stretch one across unchanged rows.
        std::swap(open, stillOpen);
    }
    return rects;
}

std::vector<PictureStretch::Tap> PictureStretch::taps(int sourceSize, int targetSize) {
    std::vector<Tap> result(static_cast<std::size_t>(std::max(0, targetSize)));
    for (int i = 0; i < targetSize; ++i) {
        // The target pixel's centre in source pixels, clamped to the outer pixels' centres.
        const double at = std::clamp((i + 0.5) * sourceSize / targetSize - 0.5, 0.0,
                                     static_cast<double>(sourceSize - 1));
        Tap& tap = result[static_cast<std::size_t>(i)];
        // The first pixel stops one short of the last so that its neighbour exists. Stretching 2
        // pixels to 4 gives first 0 throughout, with weights 0, 64, 192 and 256; the final 256
        // selects pixel 1 alone.
        tap.first = std::min(static_cast<int>(at), std::max(0, sourceSize - 2));
        tap.weight = static_cast<std::uint32_t>(std::lround((at - tap.first) * 256));
    }
    return result;
}

void PictureStretch::setGeometry(int sourceWidth, int sourceHeight, PixelRect viewport) {
    if (sourceWidth == sourceWidth_ && sourceHeight == sourceHeight_ && viewport == viewport_)
        return;
    sourceWidth_ = sourceWidth;
    sourceHeight_ = sourceHeight;
    viewport_ = viewport;
    columns_ = taps(sourceWidth, viewport.w);
    rows_ = taps(sourceHeight, viewport.h);
    columnWeights_.clear();
    for (const Tap& tap : columns_) {
        const auto keep = static_cast<std::int16_t>(256 - tap.weight);
        const auto weight = static_cast<std::int16_t>(tap.weight);
        columnWeights_.push_back(
            LaneWeights{{keep, keep, keep, keep, weight, weight, weight, weight}});
    }
    // The extra entry is for a picture one column wide, whose taps still read a second column.
    blended_.assign(static_cast<std::size_t>(std::max(0, sourceWidth)) + 1, 0);
}

// Binary search over the sorted taps. Stretching 4 pixels to 8 gives first pixels 0 0 0 1 1 2 2 2,
// so a change in source pixel 1 yields the span [0, 5). A tap counts even where its weight for the
// changed pixel is 0.
void PictureStretch::span(const std::vector<Tap>& taps, int first, int last, int& from, int& to) {
    // A tap reads its first pixel and the next one: it reads [first, last] when its first
    // pixel lies in [first - 1, last]. The taps' first pixels never go down.
    const auto begin = std::lower_bound(taps.begin(), taps.end(), first - 1,
                                        [](const Tap& t, int v) { return t.first < v; });
    const auto end = std::upper_bound(taps.begin(), taps.end(), last,
                                      [](int v, const Tap& t) { return v < t.first; });
    from = static_cast<int>(begin - taps.begin());
    to = static_cast<int>(end - taps.begin());
}

PixelRect PictureStretch::reach(PixelRect source) const {
    source = intersect(source, PixelRect{0, 0, sourceWidth_, sourceHeight_});
    if (source.empty() || viewport_.empty()) return {};
    int left = 0, right = 0, top = 0, bottom = 0;
    // span() takes an inclusive last pixel, hence the - 1. Its results count from the viewport's
    // corner, which is added back below.
    span(columns_, source.x, source.x + source.w - 1, left, right);
    span(rows_, source.y, source.y + source.h - 1, top, bottom);
    return PixelRect{viewport_.x + left, viewport_.y + top, right - left, bottom - top};
}

void PictureStretch::stretch(const std::uint32_t* source, int sourcePitch, std::uint32_t* target,
                             int targetPitch, PixelRect area) const {
    // Clipping first keeps every index into the column and row tables in range.
    area = intersect(area, viewport_);
    if (area.empty() || sourceWidth_ <= 0 || sourceHeight_ <= 0) return;
    const int left = area.x - viewport_.x, right = left + area.w;
    const int lastSource = sourceWidth_ - 1;
    const Tap* const columns = columns_.data();
    // The source columns these target columns read.
    // A tap's second column is past the last only in a picture one column wide.
    const int firstColumn = columns[left].first;
    // First pixels never go down from left to right, so the two outermost target columns bound all
    // the source columns needed.
    const int lastColumn = columns[right - 1].first + 1;
    const int lastBlended = std::min(lastColumn, lastSource);
    std::uint32_t* const blended = blended_.data();
    for (int y = area.y; y < area.y + area.h; ++y) {
        const Tap row = rows_[static_cast<std::size_t>(y - viewport_.y)];
        const std::uint32_t* const upper =
            source + static_cast<std::ptrdiff_t>(row.first) * sourcePitch;
        // A picture one row high has no lower row, so the same row is read twice.
        const std::uint32_t* const lower =
            row.first + 1 < sourceHeight_ ? upper + sourcePitch : upper;
        // Vertically first, each source column once; then across, each target pixel once.
        // Locals only in the loops: the pixels written could otherwise alias the members.
        int x = firstColumn;
#if VORLEN_STRETCH_SSE2
        // Four pixels at a time, each colour byte in a 16-bit lane: the same sums as blend().
        const __m128i zero = _mm_setzero_si128();
        const __m128i keep = _mm_set1_epi16(static_cast<short>(256 - row.weight));
        const __m128i weight = _mm_set1_epi16(static_cast<short>(row.weight));
        // A group is taken only if all four pixels are needed, so no load runs past the row. For
        // columns 0 to 9 it handles 0 to 7 and the plain loop below does 8 and 9.
        for (; x + 3 <= lastBlended; x += 4) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + x));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + x));
            // The largest sum is 255 * 256 = 65280, which fits an unsigned 16-bit lane; the shift
            // must therefore be the logical one. The high byte is blended here too, unlike in
            // blend(), but kOpaque overwrites it in the end.
            const __m128i low =
                _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), keep),
                                             _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), weight)),
                               8);
            const __m128i high =
                _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), keep),
                                             _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), weight)),
                               8);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(blended + x), _mm_packus_epi16(low, high));
        }
#endif
        for (; x <= lastBlended; ++x) blended[x] = blend(upper[x], lower[x], row.weight);
        if (lastColumn > lastBlended) blended[lastColumn] = blended[lastBlended];
        std::uint32_t* const out =
            target + static_cast<std::ptrdiff_t>(y) * targetPitch + viewport_.x;
#if VORLEN_STRETCH_SSE2
        // Each target pixel: its two source pixels side by side in 16-bit lanes, times the
        // column's two weights, the halves added.
        const LaneWeights* const weights = columnWeights_.data();
        for (int column = left; column < right; ++column) {
            const __m128i pair = _mm_unpacklo_epi8(
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(blended + columns[column].first)),
                zero);
            // The aligned load relies on the alignas(16) of LaneWeights. The lane order matches
            // the pair: the first pixel's four channels meet 256 - weight, the second's meet
            // weight.
            const __m128i products = _mm_mullo_epi16(
                pair, _mm_load_si128(reinterpret_cast<const __m128i*>(weights[column].lanes)));
            // Shifting by 8 bytes lays the second pixel's products over the first's, so the low
            // four lanes hold the finished channels.
            const __m128i sum =
                _mm_srli_epi16(_mm_add_epi16(products, _mm_srli_si128(products, 8)), 8);
            out[column] =
                kOpaque | static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
        }
#else
        for (int column = left; column < right; ++column) {
            const Tap tap = columns[column];
            out[column] = kOpaque | blend(blended[tap.first], blended[tap.first + 1], tap.weight);
        }
#endif
    }
}

PixelRect letterboxViewport(int logicalWidth, int logicalHeight, int windowWidth,
                            int windowHeight) {
    if (logicalWidth <= 0 || logicalHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) return {};
    const double wanted = static_cast<double>(logicalWidth) / logicalHeight;
    const double real = static_cast<double>(windowWidth) / windowHeight;
    // Nearly equal shapes fill the window, so rounding down cannot leave a thin bar.
    if (std::abs(wanted - real) < 0.0001) return PixelRect{0, 0, windowWidth, windowHeight};
    if (wanted > real) {
        // Bars above and below.
        const int h = static_cast<int>(
            std::floor(logicalHeight * (static_cast<double>(windowWidth) / logicalWidth)));
        // A 640 x 960 picture in a 600 x 1000 window becomes 600 x 900 at y = 50.
        return PixelRect{0, (windowHeight - h) / 2, windowWidth, h};
    }
    const int w = static_cast<int>(
        std::floor(logicalWidth * (static_cast<double>(windowHeight) / logicalHeight)));
    // Here the height fits exactly: in 1920 x 1080 the same picture is 720 wide at x = 600. An odd
    // leftover pixel goes to the right bar.
    return PixelRect{(windowWidth - w) / 2, 0, w, windowHeight};
}

}  // namespace vorlen::platform
