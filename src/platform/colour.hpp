/*
 * An RGB colour of three 8-bit channels, white unless set, compared channel by channel.
 */
#pragma once

#include <cstdint>

namespace vorlen::platform {

struct Colour {
    std::uint8_t r = 255, g = 255, b = 255;
    friend bool operator==(const Colour&, const Colour&) = default;
};

inline constexpr Colour kWhite{255, 255, 255};
inline constexpr Colour kBlack{0, 0, 0};

}  // namespace vorlen::platform
