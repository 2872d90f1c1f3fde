#include "lab/players.hpp"

#include <algorithm>

#include "content/catalogue.hpp"

namespace vorlen::lab {

namespace {

// A move of ten gems or more grows a grenade, worth a row later.
constexpr double kGrenadeGrown = 300;
// Each gem of the colour mission 1 collects, while some are left to collect.
constexpr double kCollectedGem = 80;
// A move that counts for the big-moves mission.
constexpr double kBigMove = 600;
// Each gem of the colour mission 3 holds back, while the mission still stands.
constexpr double kSpoiledGem = 120;
// Each cell cleared under a supply on a supply board.
constexpr double kSupplyStep = 150;
// How much of the best group left behind counts.
constexpr double kLookAheadWeight = 0.5;

int gemsOf(const BoardGrid& grid, const std::vector<CellRef>& cells, int colour) {
    int n = 0;
    for (const CellRef& c : cells) {
        const Cell& cell = grid.at(c.column, c.row);
        n += cell.kind == CellKind::Gem && cell.colour == colour ? 1 : 0;
    }
    return n;
}

// What a removal takes off the board: every piece but floor cells and supplies.
std::vector<CellRef> removable(const BoardGrid& grid, const std::vector<CellRef>& cells) {
    std::vector<CellRef> out;
    for (const CellRef& c : cells) {
        const CellKind kind = grid.at(c.column, c.row).kind;
        if (kind != CellKind::Empty && kind != CellKind::Floor && kind != CellKind::Supply)
            out.push_back(c);
    }
    return out;
}

std::vector<CellRef> row(const BoardGrid& grid, int r) {
    std::vector<CellRef> cells;
    for (int c = 0; c < grid.columns(); ++c) cells.push_back({c, r});
    return removable(grid, cells);
}

// What a grenade arms: its row, and the column of every other grenade on it.
std::vector<CellRef> armedBy(const BoardGrid& grid, CellRef grenade) {
    std::vector<CellRef> cells = row(grid, grenade.row);
    std::vector<CellRef> more;
    for (const CellRef& c : cells) {
        if (c == grenade || grid.at(c.column, c.row).kind != CellKind::Grenade) continue;
        for (int r = 0; r < grid.rows(); ++r)
            if (r != grenade.row) more.push_back({c.column, r});
    }
    for (const CellRef& c : removable(grid, more)) cells.push_back(c);
    return cells;
}

double bestGroupPoints(const BoardGrid& grid, double extraPoints) {
    double best = 0;
    for (const Group& g : grid.groups())
        best = std::max(best, pointsForRemoval(static_cast<int>(g.cells.size())) * extraPoints);
    return best;
}

}  // namespace

std::optional<Move> GreedyPlayer::choose(const BoardGrid& grid, const core::MatchState&) const {
    std::optional<Move> best;
    for (const Group& g : grid.groups()) {
        const int n = static_cast<int>(g.cells.size());
        if (!best || n > best->expected)
            best = Move{Move::Kind::Group, g.cells.front(), n, static_cast<double>(n)};
    }
    return best;
}

double BetterPlayer::removalValue(const BoardGrid& grid, const core::MatchState& s,
                                  const std::vector<CellRef>& cells) {
    const int n = static_cast<int>(cells.size());
    double value = pointsForRemoval(n) * s.extraPoints;
    const core::Mission& collect = s.mission(1);
    if (collect.cantMision > 0)
        value += kCollectedGem * std::min(collect.cantMision, gemsOf(grid, cells, collect.mision));
    const core::Mission& big = s.mission(2);
    if (big.cantMision > 0 && n >= (big.mision == content::kMovesOf10Gems ? 10 : 8))
        value += kBigMove;
    const core::Mission& restraint = s.mission(3);
    if (restraint.cantMision > 0) value -= kSpoiledGem * gemsOf(grid, cells, restraint.mision);
    if (s.tipoJuego == core::GameMode::Supplies)
        value += kSupplyStep * grid.clearedBelowSupplies(cells);
    return value;
}

std::optional<Move> BetterPlayer::choose(const BoardGrid& grid, const core::MatchState& s) const {
    std::optional<Move> best;
    auto consider = [&](Move m) {
        if (!best || m.value > best->value) best = m;
    };
    for (int r = 0; r < grid.rows(); ++r)
        for (int c = 0; c < grid.columns(); ++c) {
            const CellKind kind = grid.at(c, r).kind;
            // A coin costs no move: collect it first.
            if (kind == CellKind::Coin) return Move{Move::Kind::Coin, {c, r}, 0, 0};
            if (kind == CellKind::Grenade) {
                const std::vector<CellRef> cells = armedBy(grid, {c, r});
                consider({Move::Kind::Grenade, {c, r}, 0, removalValue(grid, s, cells)});
            }
        }
    for (const Group& g : grid.groups()) {
        const int n = static_cast<int>(g.cells.size());
        double value = removalValue(grid, s, g.cells) + (n >= 10 ? kGrenadeGrown : 0);
        value += kLookAheadWeight * bestGroupPoints(grid.afterRemoval(g.cells), s.extraPoints);
        consider({Move::Kind::Group, g.cells.front(), n, value});
    }
    if (s.cantScimitar > 0) {
        int bestRow = -1;
        size_t most = 0;
        for (int r = 0; r < grid.rows(); ++r) {
            const size_t n = row(grid, r).size();
            if (n > most) {
                most = n;
                bestRow = r;
            }
        }
        if (bestRow >= 0) {
            const std::vector<CellRef> cells = row(grid, bestRow);
            // A scimitar left unused at the end is worth nothing, so it goes once it matches
            // the best move.
            Move slash{Move::Kind::Slash, cells.front(), 0, removalValue(grid, s, cells)};
            if (!best || slash.value >= best->value) best = slash;
        }
    }
    return best;
}

std::unique_ptr<Player> makePlayer(const std::string& name) {
    if (name == "greedy") return std::make_unique<GreedyPlayer>();
    if (name == "better") return std::make_unique<BetterPlayer>();
    return nullptr;
}

}  // namespace vorlen::lab
