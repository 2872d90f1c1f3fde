#include "platform/random.hpp"

#include <chrono>

namespace vorlen::platform {

namespace {

constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ULL;

// Spreads one 64-bit seed over the generator's state, so that nearby seeds (1, 2, 3, a clock
// reading) still give unrelated streams.
std::uint64_t splitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += kGolden);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

constexpr std::uint64_t rotateLeft(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

void Random::reseed(std::uint64_t seed) {
    std::uint64_t x = seed;
    for (std::uint64_t& word : state_) word = splitMix64(x);
}

// xoshiro256**: integer operations only, so every compiler draws the same numbers.
std::uint64_t Random::next() {
    const std::uint64_t result = rotateLeft(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotateLeft(state_[3], 45);
    return result;
}

double Random::uniform(double low, double high) {
    // The top 53 bits make a double in [0, 1) exactly, with no rounding up to 1.
    const double unit = static_cast<double>(next() >> 11) * 0x1.0p-53;
    return low + (high - low) * unit;
}

int Random::integer(int low, int high) {
    if (low > high) {
        const int swap = low;
        low = high;
        high = swap;
    }
    const std::uint64_t range = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) -
                                                           static_cast<std::int64_t>(low)) +
                                1;
    // Draws below the threshold would favour the small remainders; they are drawn again.
    const std::uint64_t threshold = (0 - range) % range;
    std::uint64_t draw = next();
    while (draw < threshold) draw = next();
    return static_cast<int>(static_cast<std::int64_t>(low) +
                            static_cast<std::int64_t>(draw % range));
}

void Random::reseedFromClock() {
    ++reseeds_;
    if (fixed_) {
        reseed(seed_ ^ (reseeds_ * kGolden));
        return;
    }
    const auto steady =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const auto wall =
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // The count keeps two reseeds within one clock tick apart.
    reseed(steady ^ rotateLeft(wall, 32) ^ (reseeds_ * kGolden));
}

}  // namespace vorlen::platform
