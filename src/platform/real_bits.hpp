#pragma once
// The bits of a double, for hashes that must treat equal reals alike: std::bit_cast without
// needing a library that has it.

#include <cstdint>
#include <cstring>

namespace vorlen::platform {

inline std::uint64_t realBits(double value) {
    static_assert(sizeof(double) == sizeof(std::uint64_t));
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace vorlen::platform
