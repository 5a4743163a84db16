// Grid squares, pool fill and filler row. Cells are addressed through the
// record's cell(column, row) so that every index is checked against the
// array; UsedColumns keeps a damaged `columns` from getting that far.
#include "compose/column_pools.h"

#include <cstddef>
#include <string>

#include "compose/random_generator.h"
#include "puzzle/work_file.h"
#include "text/text_helpers.h"

namespace oq::compose {

namespace {

using puzzle::Cell;
using puzzle::kBlankSquare;

bool UsableRows(int rows) { return rows == 3 || rows == 4; }

// Character k (from 1, at most 38) of layout line i (from 1, at most 4), as
// stored: a successful layout makes every line exactly `columns` long.
uint8_t LayoutChar(const puzzle::WorkRecord& work, int i, int k) {
  return work.layoutLines.at(static_cast<std::size_t>(i - 1)).bytes.at(static_cast<std::size_t>(k - 1));
}

// Both order and p count from 1: rows 3, order 2, p 1 gives grid row 2. Any rows value but 3 reads
// the four-row table, so callers test UsableRows first.
int PoolOrderEntry(int rows, int order, int p) {
  if (rows == 3) return PoolOrder3.at(static_cast<std::size_t>(order - 1)).at(static_cast<std::size_t>(p - 1));
  return PoolOrder4.at(static_cast<std::size_t>(order - 1)).at(static_cast<std::size_t>(p - 1));
}

}  // namespace

// A column takes two screen positions and the unused width is halved for the margin: 10 columns
// run from 31 to 49, and 38 columns from 3 to 77.
int GridScreenColumn(int columns, int k) { return 2 * k + (80 - 2 * columns) / 2 - 1; }

// Every other screen row is used: 4, 6, 8, 10 for four rows and 5, 7, 9 for three.
int GridScreenRow(int rows, int r) { return rows == 4 ? 2 + 2 * r : 3 + 2 * r; }

int PoolScreenRow(int rows, int p) { return rows == 4 ? 10 + 2 * p : 9 + 2 * p; }

void BuildGridCells(puzzle::WorkRecord& work) {
  const int rows = work.acrostic.rows;
  if (!UsableRows(rows)) return;
  const int columns = puzzle::UsedColumns(work.acrostic);
  for (int i = 1; i <= rows; ++i) {
    for (int k = 1; k <= columns; ++k) {
      Cell& cell = work.acrostic.cell(k, i);
      cell.screenColumn = static_cast<uint8_t>(GridScreenColumn(columns, k));
      cell.screenRow = static_cast<uint8_t>(GridScreenRow(rows, i));
      cell.highlight = 0;
      cell.answer = LayoutChar(work, i, k);
      cell.shown = cell.answer == ' ' ? kBlankSquare : ' ';
    }
  }
}

void FillColumnPools(puzzle::WorkRecord& work) {
  const int rows = work.acrostic.rows;
  if (!UsableRows(rows)) return;
  const int columns = puzzle::UsedColumns(work.acrostic);
  const int orders = rows == 3 ? static_cast<int>(PoolOrder3.size()) : static_cast<int>(PoolOrder4.size());

  int order = Random(orders) + 1;
  for (int k = 1; k <= columns; ++k) {
    for (int p = 1; p <= rows; ++p) {
      // Pool cells start at row 5 of the cell array even for a three-row grid, whose row 4 stays
      // unused.
      Cell& cell = work.acrostic.cell(k, 4 + p);
      cell.screenColumn = static_cast<uint8_t>(GridScreenColumn(columns, k));
      cell.screenRow = static_cast<uint8_t>(PoolScreenRow(rows, p));
      cell.highlight = 0;
      cell.answer = LayoutChar(work, PoolOrderEntry(rows, order, p), k);
      cell.shown = cell.answer;
    }
    // Neighbouring columns get different orders, wrapping after the last: with three rows and a
    // start at 5, the columns take 5, 6, 1, 2 and so on.
    order = order == orders ? 1 : order + 1;
  }

  // A space left in the phrase would use up a blank slot and leave it blank. Storing the shortened
  // phrase back makes BuildFillerRow show the same letters, so it must run after this.
  const std::string phrase = text::RemoveSpaces(work.hiddenPhrase.str());
  work.hiddenPhrase.assign(phrase);

  // A second pass finds the blanks by the spaces the first pass copied into the pools; the grid
  // squares keep theirs. With phrase AB and blanks in columns 1 and 3, A goes to column 1 and B to
  // column 3. Letters beyond the last blank are not placed.
  std::size_t m = 0;
  for (int k = 1; k <= columns; ++k) {
    for (int p = 1; p <= rows; ++p) {
      Cell& cell = work.acrostic.cell(k, 4 + p);
      if (cell.answer != ' ') continue;
      if (m >= phrase.size()) continue;
      cell.answer = static_cast<uint8_t>(phrase[m]);
      cell.shown = cell.answer;
      ++m;
    }
  }
}

void BuildFillerRow(puzzle::WorkRecord& work) {
  const std::string phrase = work.hiddenPhrase.str();
  const int n = static_cast<int>(phrase.size());  // at most 38, the capacity
  // An empty phrase sets the count to 0 and writes no cell; cells past the count keep their old
  // contents, so readers must go by fillerCount.
  work.acrostic.fillerCount = static_cast<int16_t>(n);
  for (int i = 1; i <= n; ++i) {
    Cell& cell = work.acrostic.fillerRow.at(static_cast<std::size_t>(i - 1));
    // Centred like the grid but one position further left: 5 letters stand at 35, 37, 39, 41 and
    // 43.
    cell.screenColumn = static_cast<uint8_t>(2 * i + (80 - 2 * n) / 2 - 2);
    cell.screenRow = kFillerScreenRow;
    cell.answer = static_cast<uint8_t>(phrase[static_cast<std::size_t>(i - 1)]);
    cell.shown = cell.answer == ' ' ? kBlankSquare : ' ';
    cell.highlight = 0;
  }
}

void BuildGridCells() { BuildGridCells(puzzle::WorkRecordBuffer()); }

void FillColumnPools() { FillColumnPools(puzzle::WorkRecordBuffer()); }

void BuildFillerRow() { BuildFillerRow(puzzle::WorkRecordBuffer()); }

}  // namespace oq::compose
