#pragma once
// The game's one random source. Seeded once at start; with a fixed run seed every draw of the
// run, including the reseeds the game asks for "from the clock", is reproducible.

#include <cstdint>

namespace vorlen::platform {

class Random {
public:
    explicit Random(std::uint64_t seed) { seed_ = seed; reseed(seed); }

    // A uniform real in [low, high).
    double uniform(double low, double high);
    // A uniform whole number in [low, high], both included.
    int integer(int low, int high);
    // The game's reseed "from the clock": from the real clock in a free run, from the run seed
    // and a count of reseeds when the run seed was fixed.
    void reseedFromClock();
    void setSeedFixed(bool fixed) { fixed_ = fixed; }
    // A seed for a match, drawn from the source like any other draw.
    std::uint64_t drawSeed() { return next(); }
    // From here on the source is the one a run with this fixed seed starts with, so that the
    // score server can play the match again from the seed alone.
    void startMatch(std::uint64_t seed) {
        seed_ = seed;
        reseeds_ = 0;
        fixed_ = true;
        reseed(seed);
    }
    std::uint64_t seed() const { return seed_; }

private:
    void reseed(std::uint64_t seed);
    std::uint64_t next();
    std::uint64_t state_[4] = {};
    std::uint64_t seed_ = 0;
    std::uint64_t reseeds_ = 0;
    bool fixed_ = false;
};

}  // namespace vorlen::platform
