/*
 * Reduces a scene's live pieces, or lines of text, to a grid of kinds and colours, then finds the
 * groups on it and guesses the board after a removal. Once a grid is read, its queries work on the
 * cells alone and never go back to the runtime. The cells lie in one vector, row after row, and
 * at() does not check its arguments, so a position has to be inside the grid before it is looked
 * up. A look-ahead works on a copy, so one grid can be asked about many moves.
 */
#include "lab/board_grid.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/board_geometry.hpp"
#include "core/gema.hpp"
#include "core/removal.hpp"
#include "pieces/granada.hpp"
#include "pieces/suministro.hpp"
#include "platform/runtime.hpp"

namespace vorlen::lab {

namespace {

// The type tests come first, so a coin, grenade or supply keeps its kind whatever its tipo and
// color hold. Obstacle is the fallback: a piece of kind Piece with a colour outside 0 to 5 ends
// there too.
Cell cellOf(const core::Qgema& p) {
    if (p.type().isA(core::Qsuelo::typeInfo())) return {CellKind::Floor, -1};
    if (p.type().isA(pieces::Qcoin::typeInfo())) return {CellKind::Coin, -1};
    if (p.type().isA(pieces::Qgranada::typeInfo())) return {CellKind::Grenade, -1};
    if (p.type().isA(pieces::Qsuministro::typeInfo())) return {CellKind::Supply, -1};
    if (p.tipo == core::PieceKind::Piece && p.color >= 0 && p.color <= 5)
        return {CellKind::Gem, p.color};
    return {CellKind::Obstacle, -1};
}

// Obstacles count as falling pieces. Empty has to be left out, or afterRemoval would try to drop
// the holes themselves.
bool falls(CellKind kind) { return kind != CellKind::Empty && kind != CellKind::Floor; }

}  // namespace

// Places count from 1, so n = 3 adds the points of places 1, 2 and 3; an n of 0 or less gives 0.
int pointsForRemoval(int n) {
    int total = 0;
    for (int i = 1; i <= n; ++i) total += core::pointsForPlace(i);
    return total;
}

// The reverse of the rounding in read(): column 0 is the leftmost piece's x. A grid from text
// keeps its origin at 0.
double BoardGrid::cellX(int column) const { return left_ + column * core::kCellSize; }
double BoardGrid::cellY(int row) const { return top_ + row * core::kCellSize; }

// Takes two passes, because a piece's column and row are known only once the leftmost and topmost
// pieces are. Outer columns or rows without a piece are therefore not part of the grid. If two
// pieces round to the same cell, the one visited later stays.
BoardGrid BoardGrid::read(const platform::Runtime& rt) {
    std::vector<const core::Qgema*> pieces;
    double minX = std::numeric_limits<double>::max(), minY = minX;
    double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
    rt.forEach<core::Qgema>([&](const core::Qgema& p) {
        // New pieces start at y = -64; counting one would move minY up and shift the rows of the
        // whole board.
        if (p.y < 0) return;
        pieces.push_back(&p);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    });
    // Without a piece the limits still hold their extreme starting values, and their difference is
    // no usable span.
    if (pieces.empty()) return {};
    const auto cells = [](double span) {
        // The span runs between the corners of the outer pieces, so it is one cell short: a span
        // of three cell sizes means four cells, and a span of 0 means one. Rounding absorbs small
        // offsets from the grid.
        return static_cast<int>(std::lround(span / core::kCellSize)) + 1;
    };
    BoardGrid grid(cells(maxX - minX), cells(maxY - minY));
    grid.left_ = minX;
    grid.top_ = minY;
    for (const core::Qgema* p : pieces) {
        const int c = static_cast<int>(std::lround((p->x - minX) / core::kCellSize));
        const int r = static_cast<int>(std::lround((p->y - minY) / core::kCellSize));
        grid.at(c, r) = cellOf(*p);
    }
    return grid;
}

// The longest row sets the width; shorter rows are filled up with empty cells on the right.
BoardGrid BoardGrid::fromText(const std::vector<std::string>& rows) {
    size_t width = 0;
    for (const std::string& row : rows) width = std::max(width, row.size());
    BoardGrid grid(static_cast<int>(width), static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const char ch = rows[r][c];
            Cell& cell = grid.at(static_cast<int>(c), static_cast<int>(r));
            // A character that matches no test, '.' among them, leaves the cell at its default,
            // Empty.
            if (ch >= '0' && ch <= '5') cell = {CellKind::Gem, ch - '0'};
            else if (ch == '#') cell.kind = CellKind::Floor;
            else if (ch == 'G') cell.kind = CellKind::Grenade;
            else if (ch == '$') cell.kind = CellKind::Coin;
            else if (ch == 'U') cell.kind = CellKind::Supply;
            else if (ch == 'X' || ch == 'S' || ch == 'B' || ch == '*' || ch == '%')
                cell.kind = CellKind::Obstacle;
        }
    return grid;
}

// Not an exact reverse of fromText: 'S', 'B', '*' and '%' come back as 'X', and short rows come
// back padded with '.'.
std::vector<std::string> BoardGrid::toText() const {
    std::vector<std::string> out;
    for (int r = 0; r < rows_; ++r) {
        std::string line;
        for (int c = 0; c < columns_; ++c) {
            const Cell& cell = at(c, r);
            switch (cell.kind) {
                case CellKind::Empty: line += '.'; break;
                case CellKind::Floor: line += '#'; break;
                case CellKind::Gem: line += static_cast<char>('0' + cell.colour); break;
                case CellKind::Grenade: line += 'G'; break;
                case CellKind::Coin: line += '$'; break;
                case CellKind::Supply: line += 'U'; break;
                case CellKind::Obstacle: line += 'X'; break;
            }
        }
        out.push_back(line);
    }
    return out;
}

// A flood fill with its own stack. The scan goes row by row, so a group's first cell is the
// leftmost one of its top row. For the rows "00" and "10" it starts at column 0, row 0, reaches
// the cell to the right, then the one below that: one group of three, while the lone 1 is dropped.
std::vector<Group> BoardGrid::groups() const {
    std::vector<Group> out;
    std::vector<bool> seen(cells_.size(), false);
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < columns_; ++c) {
            const Cell& start = at(c, r);
            if (start.kind != CellKind::Gem || seen[r * columns_ + c]) continue;
            Group group;
            group.colour = start.colour;
            std::vector<CellRef> todo{{c, r}};
            seen[r * columns_ + c] = true;
            while (!todo.empty()) {
                const CellRef here = todo.back();
                todo.pop_back();
                group.cells.push_back(here);
                for (const CellRef step : {CellRef{1, 0}, CellRef{-1, 0}, CellRef{0, 1}, CellRef{0, -1}}) {
                    const int nc = here.column + step.column, nr = here.row + step.row;
                    // The bounds test has to come first, since column -1 would index the end of
                    // the row above.
                    if (!inside(nc, nr) || seen[nr * columns_ + nc]) continue;
                    const Cell& next = at(nc, nr);
                    if (next.kind != CellKind::Gem || next.colour != group.colour) continue;
                    // Marked when pushed, not when popped, so a cell with several neighbours in
                    // the group enters the stack once.
                    seen[nr * columns_ + nc] = true;
                    todo.push_back({nc, nr});
                }
            }
            if (group.cells.size() >= 2) out.push_back(std::move(group));
        }
    return out;
}

// Columns are settled from the bottom up, so what lies below a piece has already come to rest.
// With 0, 1 and two empty cells from top to bottom, the 1 drops to row 3 first and the 0 then
// stops above it in row 2. A floor cell stays put and stops whatever falls onto it. Removed cells
// outside the grid are skipped.
BoardGrid BoardGrid::afterRemoval(const std::vector<CellRef>& removed) const {
    BoardGrid next = *this;
    for (const CellRef& cell : removed)
        if (inside(cell.column, cell.row)) next.at(cell.column, cell.row) = Cell{};
    for (int c = 0; c < columns_; ++c)
        for (int r = rows_ - 2; r >= 0; --r) {
            if (!falls(next.at(c, r).kind)) continue;
            int to = r;
            while (to + 1 < rows_ && next.at(c, to + 1).kind == CellKind::Empty) ++to;
            if (to != r) std::swap(next.at(c, r), next.at(c, to));
        }
    return next;
}

// The search starts one row above the removed cell and stops at the first supply, so two supplies
// over one cell still count it once. Cells must lie inside the grid, and a cell listed twice
// counts twice.
int BoardGrid::clearedBelowSupplies(const std::vector<CellRef>& removed) const {
    int cleared = 0;
    for (const CellRef& cell : removed)
        for (int r = cell.row - 1; r >= 0; --r)
            if (at(cell.column, r).kind == CellKind::Supply) {
                ++cleared;
                break;
            }
    return cleared;
}

}  // namespace vorlen::lab
