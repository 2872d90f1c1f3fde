#pragma once
// The lab's players. Each looks at the settled board and the match values and picks one move;
// neither draws a random number, so a seed gives the same match every time.

#include <memory>
#include <optional>
#include <string>

#include "core/match_state.hpp"
#include "lab/board_grid.hpp"

namespace vorlen::lab {

struct Move {
    enum class Kind {
        Group,    // tap a gem to light its group, tap it again to blast it
        Grenade,  // tap a grenade to arm its row, tap it again to fire
        Coin,     // tap a coin to collect it
        Slash,    // swipe the scimitar along a row, from its left end
    };
    Kind kind = Kind::Group;
    CellRef cell;      // the cell tapped, or where the swipe starts
    int expected = 0;  // the gems a group lights
    double value = 0;  // what the player made of it
};

class Player {
public:
    virtual ~Player() = default;
    virtual const char* name() const = 0;
    // The move for this board, or none when the player sees nothing to do.
    virtual std::optional<Move> choose(const BoardGrid& grid, const core::MatchState& s) const = 0;
};

// The largest group, the first found on a tie (top row first, then left to right).
class GreedyPlayer final : public Player {
public:
    const char* name() const override { return "greedy"; }
    std::optional<Move> choose(const BoardGrid& grid, const core::MatchState& s) const override;
};

// Weighs every group, grenade, coin and scimitar row by its points by place, the missions it
// serves or spoils, the supplies it lets sink, and for groups the best group it leaves behind.
class BetterPlayer final : public Player {
public:
    const char* name() const override { return "better"; }
    std::optional<Move> choose(const BoardGrid& grid, const core::MatchState& s) const override;

    // The value of removing `cells` with reward in one move, look-ahead not included.
    static double removalValue(const BoardGrid& grid, const core::MatchState& s,
                               const std::vector<CellRef>& cells);
};

// "greedy" or "better"; nullptr for any other name.
std::unique_ptr<Player> makePlayer(const std::string& name);

}  // namespace vorlen::lab
