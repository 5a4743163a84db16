// Grid squares, pool fill and filler row, starting from the layout of a
// real quotation; then the pool-order walk, the generator and records that
// claim more rows or columns than the cell array has.
#include "compose/column_pools.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "compose/entry_rules.h"
#include "compose/quotation_layout.h"
#include "compose/random_generator.h"

namespace oq::compose {
namespace {

using puzzle::Cell;
using puzzle::WorkRecord;

// A cell no routine here would write, to show what was left alone.
const Cell kSentinel{77, 77, '#', '#', 5, 1};

// Fills each cell of the array and of the filler row with the sentinel, so that a later comparison
// shows which entries a routine wrote.
WorkRecord Sentinels() {
  WorkRecord work;
  for (auto& column : work.acrostic.cells)
    for (auto& cell : column) cell = kSentinel;
  for (auto& cell : work.acrostic.fillerRow) cell = kSentinel;
  return work;
}

// Reads one pool row from left to right as a string. Pool row p is row 4 + p of the cell array,
// after the four rows kept for the grid.
std::string PoolRow(const WorkRecord& work, int p) {
  std::string row;
  for (int k = 1; k <= work.acrostic.columns; ++k) row += static_cast<char>(work.acrostic.cell(k, 4 + p).answer);
  return row;
}

// The whole creator path from quotation to filler row, first fill of a run.
WorkRecord Stitch(const std::string& phrase) {
  // The sentinels go in before any routine runs, so cells that still hold them afterwards were
  // left alone by the whole path.
  WorkRecord work = Sentinels();
  work.quoteLine1.assign("A STITCH IN TIME SAVES NINE MEN");
  EXPECT_EQ(LayoutQuotation(work), 0);
  UpperCaseEntries(work);
  BuildGridCells(work);
  work.hiddenPhrase.assign(phrase);
  // Reset directly before the fill, so its first draw is 0 and column 1 takes order 1. The
  // expected pool strings hold only for that start.
  ResetRandom();
  FillColumnPools(work);
  BuildFillerRow(work);
  return work;
}

TEST(ColumnPools, StitchWithProverbs) {
  const WorkRecord work = Stitch("PROVERBS");
  const auto& a = work.acrostic;
  ASSERT_EQ(a.columns, 11);
  ASSERT_EQ(a.rows, 3);

  // Column 1 takes the grid rows in the order 3, 2, 1: rows 3 and 2 are blank there and receive P
  // and R, then comes the A of row 1. Column 2 uses 2, 1, 3 and gives T, O for the blank in row 1,
  // and N.
  EXPECT_EQ(PoolRow(work, 1), "PTSNETMARBS");
  EXPECT_EQ(PoolRow(work, 2), "ROITEVSHNIS");
  EXPECT_EQ(PoolRow(work, 3), "ANIMIECEVEN");

  // The 31 characters of the quotation are padded to 3 rows of 11. That leaves 2 + 2 + 4 = 8
  // blanks, exactly one for each letter of PROVERBS.
  const char* grid[] = {"A STITCH IN", " TIME SAVES", " NINE MEN  "};
  for (int k = 1; k <= 11; ++k) {
    const int screenColumn = 28 + 2 * k;  // 30, 32, ... 50
    for (int r = 1; r <= 3; ++r) {
      const Cell& g = a.cell(k, r);
      const char answer = grid[r - 1][k - 1];
      EXPECT_EQ(g.screenColumn, screenColumn) << k << "," << r;
      EXPECT_EQ(g.screenRow, 3 + 2 * r);
      EXPECT_EQ(g.answer, answer);
      // A letter square starts out showing a space, its answer hidden, while a blank square shows
      // character 219. Pool cells, checked below, show their letter at once.
      EXPECT_EQ(g.shown, answer == ' ' ? 219 : ' ');
      EXPECT_EQ(g.highlight, 0);
      EXPECT_EQ(g.origin, kSentinel.origin) << "origin is not ours to write";

      const Cell& pool = a.cell(k, 4 + r);
      EXPECT_EQ(pool.screenColumn, screenColumn);
      EXPECT_EQ(pool.screenRow, 9 + 2 * r);
      EXPECT_EQ(pool.shown, pool.answer);
      EXPECT_EQ(pool.highlight, 0);
    }
  }

  // Where the walk put the letters of PROVERBS: (column, pool row).
  const std::vector<std::pair<int, int>> letters = {{1, 1}, {1, 2}, {2, 2}, {6, 2},
                                                    {6, 3}, {9, 1}, {10, 1}, {11, 2}};
  // The blanks are filled column by column and, within a column, by pool row from the top, not by
  // grid row; the pairs above are listed in that order.
  std::string walked;
  for (auto [k, p] : letters) walked += static_cast<char>(a.cell(k, 4 + p).answer);
  EXPECT_EQ(walked, "PROVERBS");

  EXPECT_EQ(a.fillerCount, 8);
  for (int i = 1; i <= 8; ++i) {
    const Cell& f = a.fillerRow[i - 1];
    EXPECT_EQ(f.screenColumn, 30 + 2 * i);  // 32, 34, ... 46
    EXPECT_EQ(f.screenRow, 13);
    EXPECT_EQ(f.answer, static_cast<uint8_t>("PROVERBS"[i - 1]));
    EXPECT_EQ(f.shown, ' ');
    EXPECT_EQ(f.highlight, 0);
  }
  EXPECT_EQ(a.fillerRow[8], kSentinel) << "entries beyond the phrase keep their contents";
}

// Rows 4 and 8 are the fourth grid row and the fourth pool row, which only a four-row layout uses.
// The loop runs over the full 38 columns to catch writes beyond the 11 in use.
TEST(ColumnPools, ThreeRowsLeaveRowFourRowEightAndUnusedColumnsAlone) {
  const WorkRecord work = Stitch("PROVERBS");
  for (int k = 1; k <= 38; ++k) {
    EXPECT_EQ(work.acrostic.cell(k, 4), kSentinel) << k;
    EXPECT_EQ(work.acrostic.cell(k, 8), kSentinel) << k;
    if (k > 11) {
      for (int r = 1; r <= 7; ++r) EXPECT_EQ(work.acrostic.cell(k, r), kSentinel) << k << "," << r;
    }
  }
}

// The same pool row and a count of 8 show that the typed space takes up neither a blank nor a
// filler entry.
TEST(ColumnPools, PhraseTypedWithSpacesIsStoredWithout) {
  const WorkRecord work = Stitch("PRO VERBS");
  EXPECT_EQ(work.hiddenPhrase.str(), "PROVERBS");
  EXPECT_EQ(PoolRow(work, 1), "PTSNETMARBS");
  EXPECT_EQ(work.acrostic.fillerCount, 8);
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(work.acrostic.fillerRow[i - 1].shown, ' ') << i;
}

// Lines whose rows are told apart by their letters: pool row p of column k
// then reads the grid row that the column's order sends there.
WorkRecord RowLetters(int rows, int columns) {
  // The layout is set directly, without LayoutQuotation. Row 1 is all '1', row 2 all '2' and so
  // on; with no blanks in the lines, the phrase has no part in the pools.
  WorkRecord work;
  work.acrostic.rows = static_cast<int16_t>(rows);
  work.acrostic.columns = static_cast<int16_t>(columns);
  for (int i = 0; i < rows; ++i) work.layoutLines[i].assign(std::string(columns, static_cast<char>('1' + i)));
  return work;
}

TEST(ColumnPools, EachColumnTakesTheNextOrderWrappingAround) {
  struct Case {
    int rows, columns;
    std::vector<std::string> columnReads;  // pool rows top to bottom, per column
  };
  // Three rows have six orders and four rows have eight, so 12 and 10 columns are enough to see
  // the list start again: at column 7 in the first case and column 9 in the second.
  const Case cases[] = {
      {3, 12, {"321", "213", "132", "312", "231", "123", "321", "213", "132", "312", "231", "123"}},
      {4, 10, {"4321", "3214", "2143", "1432", "4123", "3412", "2341", "1234", "4321", "3214"}},
  };
  for (const Case& c : cases) {
    WorkRecord work = RowLetters(c.rows, c.columns);
    ResetRandom();  // first fill of a run: order 1
    FillColumnPools(work);
    for (int k = 1; k <= c.columns; ++k) {
      std::string read;
      for (int p = 1; p <= c.rows; ++p) read += static_cast<char>(work.acrostic.cell(k, 4 + p).answer);
      EXPECT_EQ(read, c.columnReads[k - 1]) << c.rows << " rows, column " << k;
      EXPECT_EQ(work.acrostic.cell(k, 5).screenRow, c.rows == 3 ? 11 : 12);
      EXPECT_EQ(work.acrostic.cell(k, 4 + c.rows).screenRow, c.rows == 3 ? 15 : 18);
    }
  }
}

TEST(ColumnPools, LaterFillsOfARunStartFromLaterDraws) {
  // The second draw of a run is 2056: order 2056 mod 6 + 1 = 5 for three rows.
  WorkRecord work = RowLetters(3, 2);
  ResetRandom();
  FillColumnPools(work);
  // Writes over the pools of the first fill, which used up the draw of 0. The order it starts with
  // is the fifth of the three-row list in the test above, 231.
  FillColumnPools(work);
  std::string first;
  for (int p = 1; p <= 3; ++p) first += static_cast<char>(work.acrostic.cell(1, 4 + p).answer);
  EXPECT_EQ(first, "231");
}

TEST(ColumnPools, FourRowGridPositions) {
  WorkRecord work = RowLetters(4, 30);
  // 15 + 1 + 14 characters make a full row of 30 whose only blank is in column 16, the square
  // checked at the end.
  work.layoutLines[1].assign(std::string(15, 'X') + " " + std::string(14, 'X'));
  BuildGridCells(work);
  // The expected first column is 41 minus the number of columns: 11 here, and 30 for the 11
  // columns of the STITCH grid. Squares are two apart, so the 30th is at 11 + 58 = 69.
  EXPECT_EQ(work.acrostic.cell(1, 1).screenColumn, 11);
  EXPECT_EQ(work.acrostic.cell(30, 1).screenColumn, 69);
  EXPECT_EQ(work.acrostic.cell(1, 1).screenRow, 4);
  EXPECT_EQ(work.acrostic.cell(1, 4).screenRow, 10);
  EXPECT_EQ(work.acrostic.cell(16, 2).shown, 219);
  EXPECT_EQ(work.acrostic.cell(16, 2).answer, ' ');
}

TEST(ColumnPools, PhraseShorterThanTheBlanksNeverReadsPastItsEnd) {
  WorkRecord work = Stitch("PRO");
  EXPECT_EQ(PoolRow(work, 1).substr(0, 3), "PTS");
  // P and R go to the two blanks of column 1, and O, the last letter, to the one in column 2. The
  // next blank in the walk is in column 6 and gets a space.
  EXPECT_EQ(work.acrostic.cell(2, 6).answer, 'O');
  EXPECT_EQ(work.acrostic.cell(6, 6).answer, ' ') << "no letter left for this blank";
  EXPECT_EQ(work.acrostic.fillerCount, 3);
}

TEST(ColumnPools, DamagedSizesStayInsideTheCellArray) {
  // With any of these row counts the grid and pool routines must write nothing and BlankCount must
  // find no blanks, so the whole cell array is compared with a copy taken beforehand.
  for (int rows : {0, 2, 5, -1, 300}) {
    WorkRecord work = Sentinels();
    work.acrostic.rows = static_cast<int16_t>(rows);
    work.acrostic.columns = 11;
    const WorkRecord before = work;
    BuildGridCells(work);
    FillColumnPools(work);
    EXPECT_EQ(work.acrostic.cells, before.acrostic.cells) << rows << " rows";
    EXPECT_EQ(BlankCount(work), 0) << rows << " rows";
  }
  // Counts above 38 are treated as 38, so the last real column must still be filled; a negative
  // count must fill none.
  for (int columns : {39, 200, 32767, -5}) {
    WorkRecord work = RowLetters(4, 38);
    work.acrostic.columns = static_cast<int16_t>(columns);
    work.hiddenPhrase.assign(std::string(38, 'Z'));
    BuildGridCells(work);
    FillColumnPools(work);
    BuildFillerRow(work);
    EXPECT_LE(BlankCount(work), 4 * 38);
    if (columns > 0) {
      EXPECT_EQ(work.acrostic.cell(38, 1).answer, '1') << columns;
      EXPECT_EQ(work.acrostic.cell(38, 1).screenColumn, 77) << columns;
    } else {
      EXPECT_EQ(work.acrostic.cell(1, 1).answer, 0);
    }
    // Checked for each column count, the negative one included, because the filler row follows the
    // phrase length: 38 letters start at 40 - 38 = 2 and end at 2 + 2 * 37 = 76.
    EXPECT_EQ(work.acrostic.fillerRow[0].screenColumn, 2);
    EXPECT_EQ(work.acrostic.fillerRow[37].screenColumn, 76);
  }
}

TEST(RandomGenerator, FixedSequenceFromZero) {
  ResetRandom();
  EXPECT_EQ(Random(6), 0);
  EXPECT_EQ(RandomState(), 1u);
  // Asking for 65536 shows the whole draw, the upper 16 bits of the state. For the next one,
  // 3698175007 / 65536 is 56429 with the remainder dropped.
  EXPECT_EQ(Random(65536), 2056);
  EXPECT_EQ(Random(65536), 56429);
  EXPECT_EQ(RandomState(), 3698175007u);  // wraps modulo 2^32
  // Smaller ranges take the remainder of the 16-bit draw: 13276 mod 8 is 4.
  EXPECT_EQ(Random(8), 13276 % 8);
  ResetRandom();
  EXPECT_EQ(Random(65536), 0);
  EXPECT_EQ(Random(65536), 2056);
}

}  // namespace
}  // namespace oq::compose
