#include "match/challenge_ramp.hpp"

#include <optional>

#include "core/board_kind.hpp"
#include "core/match_state.hpp"

namespace vorlen::match {

namespace {

// One band of the ramp: the values it sets once the score is above `above`. An empty value
// keeps what the band below set (or the board's start value).
struct Band {
    int above;
    std::optional<int> maxColores;
    std::optional<bool> caenPiedras;
    std::optional<int> divisorPiedras, chancePiedra;
};

constexpr std::nullopt_t kUnchanged = std::nullopt;

// The colour count does not only grow: each new kind of obstacle comes in with three colours
// (index 2) and the colours climb again under it. chancePiedra 11 gives stones only, 15 star
// blocks only, 2 counter-bombs 80 % and stones 20 %, 5 half and half, 6 counter-bombs 40 %.
// clang-format off
constexpr Band kBands[] = {
    // {score above, maxColores, caenPiedras, divisorPiedras, chancePiedra}
    {4000,  3, kUnchanged, kUnchanged, kUnchanged},
    {8000,  4, kUnchanged, kUnchanged, kUnchanged},
    {12000, 5, kUnchanged, kUnchanged, kUnchanged},
    {16000, 2, 1, 5, 11},
    {20000, 3, 1, 5, 11},
    {24000, 4, 1, 5, 11},
    {28000, 5, 1, 5, 11},
    {30000, 2, 1, 4, 2},
    {34000, 3, 1, 4, 2},
    {38000, 4, 1, 4, 2},
    {40000, 5, 1, 4, 2},
    {41000, 3, 1, 2, 15},
    {44000, 4, 1, 2, 5},
    {48000, 5, 1, 5, 2},
    {52000, 3, 1, 3, 15},
    {56000, 4, 1, 3, 15},
    {60000, 5, 1, 3, 6},
    {70000, 5, 1, 2, 6},
    {80000, 5, 1, 3, 11},
};
// clang-format on

template <class T>
void apply(T& field, const std::optional<T>& value) {
    if (value) field = *value;
}

}  // namespace

void dificultadDesafio(platform::Runtime& rt) {
    if (!core::isChallenge(rt)) return;
    core::MatchState& m = core::matchState(rt);
    // Every band the score has passed applies in turn, so the highest one decides each value
    // it names and the lower ones fill in the rest.
    for (const Band& b : kBands) {
        if (m.puntos <= b.above) break;
        apply(m.maxColores, b.maxColores);
        apply(m.caenPiedras, b.caenPiedras);
        apply(m.divisorPiedras, b.divisorPiedras);
        apply(m.chancePiedra, b.chancePiedra);
    }
}

}  // namespace vorlen::match
