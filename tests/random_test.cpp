/*
 * Pins the number generator's output for known seeds, then checks the properties its callers lean
 * on: ranges, even spread and what a reseed does to the stream. The tests build their own
 * generators and share no state. Within a test the order of calls matters, because drawing moves a
 * generator on, and two streams are compared by drawing the same count from both.
 */
#include "platform/random.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace vorlen::platform {
namespace {

// Takes the generator by reference and so moves it on; a later call continues the stream. Both
// kinds of draw alternate, so a count of 50 gives 100 numbers and a difference in either kind
// shows.
std::vector<double> draws(Random& random, int count) {
    std::vector<double> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(random.uniform(0, 1));
        out.push_back(random.integer(-1000, 1000));
    }
    return out;
}

// Pinned values of the generator (xoshiro256** seeded through splitmix64), worked out apart
// from this code: a recorded run must replay the same on every compiler and machine.
TEST(Random, DrawsThePinnedSequence) {
    Random a(12345);
    EXPECT_EQ(a.uniform(0, 1), 0.7438081631565894);
    EXPECT_EQ(a.uniform(0, 1), 0.13004553462783452);
    EXPECT_EQ(a.uniform(0, 1), 0.9633344930128545);
    std::vector<int> dice;
    // The dice go on from the three draws above, so a change in how much of the stream uniform
    // uses up would shift them too.
    for (int i = 0; i < 10; ++i) dice.push_back(a.integer(1, 6));
    EXPECT_EQ(dice, (std::vector<int>{6, 5, 5, 2, 5, 5, 4, 1, 3, 2}));

    Random fixed(7);
    fixed.setSeedFixed(true);
    // With the seed fixed, a reseed takes nothing from the clock, which is why its results can be
    // pinned.
    fixed.reseedFromClock();
    std::vector<int> afterReseed;
    for (int i = 0; i < 4; ++i) afterReseed.push_back(fixed.integer(0, 999999));
    EXPECT_EQ(afterReseed, (std::vector<int>{806821, 984888, 55809, 624258}));
}

TEST(Random, SameSeedSameDrawsOtherSeedOtherDraws) {
    Random a(42), b(42), c(43);
    const auto first = draws(a, 500);
    EXPECT_EQ(first, draws(b, 500));
    EXPECT_NE(first, draws(c, 500));
    EXPECT_EQ(a.seed(), 42u);
}

TEST(Random, UniformStaysInItsRange) {
    struct Range {
        double low, high;
    };
    // The upper end is left out of the range, except in {3, 3}, where it is the only value there
    // is.
    const Range ranges[] = {{0, 1}, {-5, 5}, {100, 100.5}, {-1e6, -1e6 + 1}, {3, 3}};
    Random random(1);
    for (const Range& r : ranges) {
        SCOPED_TRACE(r.low);
        double smallest = r.high, largest = r.low;
        for (int i = 0; i < 20000; ++i) {
            const double x = random.uniform(r.low, r.high);
            ASSERT_GE(x, r.low);
            if (r.high > r.low) {
                ASSERT_LT(x, r.high);
            }
            smallest = std::min(smallest, x);
            largest = std::max(largest, x);
        }
        // The draws spread over the whole range, not a corner of it.
        EXPECT_LT(smallest, r.low + (r.high - r.low) * 0.01 + 1e-12);
        // The 1e-12 is for {3, 3}: without it the strict comparison would ask for 3 to be greater
        // than 3.
        EXPECT_GT(largest, r.high - (r.high - r.low) * 0.01 - 1e-12);
    }
}

TEST(Random, IntegerReachesBothEndsAndNothingElse) {
    struct Range {
        int low, high;
    };
    // The ends may come in either order: {6, 1} must draw from 1 to 6 just as {1, 6} does.
    const Range ranges[] = {{0, 1}, {1, 6}, {-3, 3}, {5, 5}, {6, 1}};
    Random random(2);
    for (const Range& r : ranges) {
        SCOPED_TRACE(std::to_string(r.low) + ".." + std::to_string(r.high));
        const int low = std::min(r.low, r.high), high = std::max(r.low, r.high);
        std::vector<int> seen(high - low + 1, 0);
        for (int i = 0; i < 6000; ++i) {
            const int x = random.integer(r.low, r.high);
            ASSERT_GE(x, low);
            ASSERT_LE(x, high);
            ++seen[x - low];
        }
        for (int count : seen) EXPECT_GT(count, 0);
    }
    for (int i = 0; i < 1000; ++i) {
        // This range holds 4294967296 values, one more than 32 bits can count.
        const int x = random.integer(INT_MIN, INT_MAX);
        (void)x;  // the full range must neither overflow nor hang
    }
}

TEST(Random, IntegerIsEvenlySpread) {
    // Each value about as often as the others: a range slip or a skewed mapping shows here.
    Random random(3);
    int counts[3] = {};
    const int draws = 30000;
    for (int i = 0; i < draws; ++i) ++counts[random.integer(0, 2)];
    // The expected count is 10000 and the margin 500, about six standard deviations. The seed is
    // fixed, so the outcome does not vary from run to run.
    for (int count : counts) EXPECT_NEAR(count, draws / 3, draws / 3 * 0.05);
}

TEST(Random, FixedSeedReseedsReproducibly) {
    Random a(99), b(99), unseeded(99);
    a.setSeedFixed(true);
    b.setSeedFixed(true);
    a.reseedFromClock();
    b.reseedFromClock();
    const auto firstA = draws(a, 50);
    EXPECT_EQ(firstA, draws(b, 50));
    EXPECT_NE(firstA, draws(unseeded, 50)) << "a reseed starts a new stream";

    a.reseedFromClock();
    // The generator still reports its seed as 99 after two reseeds, though both streams differ.
    EXPECT_NE(draws(a, 50), firstA) << "each reseed gives a stream of its own";
    EXPECT_EQ(a.seed(), 99u);
}

TEST(Random, FreeRunReseedsDiffer) {
    Random a(5);
    a.reseedFromClock();
    const auto first = draws(a, 20);
    a.reseedFromClock();
    EXPECT_NE(draws(a, 20), first);
}

}  // namespace
}  // namespace vorlen::platform
