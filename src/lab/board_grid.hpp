#pragma once
// The board as the lab's players see it: a grid of cells read from the runtime's pieces once
// the board has settled, the connected groups of one colour on it, and a rough guess of the
// board after a removal (pieces fall, nothing new comes in) for the players' look-ahead.

#include <string>
#include <vector>

namespace vorlen::platform {
class Runtime;
}

namespace vorlen::lab {

enum class CellKind { Empty, Floor, Gem, Grenade, Coin, Supply, Obstacle };

struct Cell {
    CellKind kind = CellKind::Empty;
    int colour = -1;  // 0 to 5 for gems
};

struct CellRef {
    int column = 0, row = 0;
    bool operator==(const CellRef&) const = default;
};

struct Group {
    int colour = 0;
    std::vector<CellRef> cells;  // the first is the cell the player taps
};

class BoardGrid {
public:
    BoardGrid() = default;
    BoardGrid(int columns, int rows) : columns_(columns), rows_(rows), cells_(columns * rows) {}

    // The live pieces of the runtime's scene, on or below the scene's top edge; the grid's
    // top-left cell is at (left(), top()) in scene pixels.
    static BoardGrid read(const platform::Runtime& rt);
    // A grid drawn as text, a row a line, with the board files' characters where they have
    // one: '.' empty, '#' floor, '0'-'5' gems, 'G' grenade, '$' coin, 'U' supply; 'X' (and
    // 'S', 'B', '*', '%' as read) any other piece.
    static BoardGrid fromText(const std::vector<std::string>& rows);
    std::vector<std::string> toText() const;

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    double left() const { return left_; }
    double top() const { return top_; }
    bool inside(int column, int row) const {
        return column >= 0 && row >= 0 && column < columns_ && row < rows_;
    }
    const Cell& at(int column, int row) const { return cells_[row * columns_ + column]; }
    Cell& at(int column, int row) { return cells_[row * columns_ + column]; }
    // The scene position of a cell's top-left corner.
    double cellX(int column) const;
    double cellY(int row) const;

    // Every group of two or more gems of one colour joined side by side: what a tap lights.
    std::vector<Group> groups() const;
    // The board once `removed` has gone: every piece but the floor falls into the empty cells
    // below it, and nothing refills.
    BoardGrid afterRemoval(const std::vector<CellRef>& removed) const;
    // How many cells below a supply, in its column, `removed` clears.
    int clearedBelowSupplies(const std::vector<CellRef>& removed) const;

private:
    int columns_ = 0, rows_ = 0;
    double left_ = 0, top_ = 0;
    std::vector<Cell> cells_;
};

// The points of a removal of n pieces with reward in one move: each piece scores by its place.
int pointsForRemoval(int n);

}  // namespace vorlen::lab
