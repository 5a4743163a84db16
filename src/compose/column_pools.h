// Turns a laid-out quotation (quotation_layout.h) and the hidden phrase into
// the cells the player works with: the grid squares, the scrambled pool under
// each column with the phrase's letters standing in for the blanks, and the
// phrase as a row of cells. The creator flow copies the result into the
// shared acrostic record to draw it (puzzle_build.h).
#pragma once

#include <array>
#include <cstdint>

#include "puzzle/work_record.h"

namespace oq::compose {

// Entry p of an order is the grid row whose character goes into pool row p.
// The last order of each table keeps a column in its grid order.
inline constexpr std::array<std::array<int8_t, 3>, 6> PoolOrder3 = {{
    {3, 2, 1},
    {2, 1, 3},
    {1, 3, 2},
    {3, 1, 2},
    {2, 3, 1},
    {1, 2, 3},
}};
inline constexpr std::array<std::array<int8_t, 4>, 8> PoolOrder4 = {{
    {4, 3, 2, 1},
    {3, 2, 1, 4},
    {2, 1, 4, 3},
    {1, 4, 3, 2},
    {4, 1, 2, 3},
    {3, 4, 1, 2},
    {2, 3, 4, 1},
    {1, 2, 3, 4},
}};

// Screen positions: grid column k (from 1) of a grid `columns` wide, grid row
// r and pool row p (from 1) of a grid of `rows` rows.
int GridScreenColumn(int columns, int k);
int GridScreenRow(int rows, int r);
int PoolScreenRow(int rows, int p);
constexpr int kFillerScreenRow = 13;

// Each routine writes only columns 1 to `columns` of the rows in use and
// leaves every other cell as it is. A record whose `rows` is not 3 or 4 is
// left alone, and `columns` is taken as at most 38, so a damaged record can
// never lead outside the cell array.

// Grid squares from the layout lines: answer the line's character, shown a
// solid block for a blank square and a space for a square to be filled.
void BuildGridCells(puzzle::WorkRecord& work);

// Draws one pool order from the program's generator, fills the pools column
// by column with successive orders, removes the spaces from the hidden phrase
// (storing it back) and puts its letters into the pools' blank slots in
// column-then-row order. A phrase shorter than the blanks leaves the
// remaining slots as spaces rather than reading past its end.
void FillColumnPools(puzzle::WorkRecord& work);

// `fillerCount` and `fillerRow` from the hidden phrase as FillColumnPools
// left it, centred on screen row 13.
void BuildFillerRow(puzzle::WorkRecord& work);

// The same on the creator's WorkRecord buffer.
void BuildGridCells();
void FillColumnPools();
void BuildFillerRow();

}  // namespace oq::compose
