// The board cell for cell: frame rows, the double dividing line, cell rows,
// clue and completion rows for three rows, four rows and thirty columns, and
// damaged sizes that must stay on the screen and inside the record.
#include "tui/board.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/headless/headless_console.h"
#include "platform/text_output.h"
#include "player/test_records.h"
#include "puzzle/globals.h"

namespace oq::tui {
namespace {

using platform::HeadlessConsole;
using puzzle::WorkingRecord;

struct BoardCase {
  const char* name;
  std::vector<std::string> lines;
  std::string hidden;
  int left;  // frame's left edge
  int gridTop, divider, poolBottom;
  std::vector<int> gridRows, poolRows;
  int clueRow, completionRow;
};

void PrintTo(const BoardCase& c, std::ostream* os) { *os << c.name; }

class BoardGeometry : public ::testing::TestWithParam<BoardCase> {
 protected:
  void SetUp() override {
    platform::Crt().Reset();
    puzzle::CurrentAuthorName() = "ANNE AUTHOR";
    WorkingRecord() = player::testing::MakeAcrostic(GetParam().lines, GetParam().hidden, {},
                                                     "THE CLUE", "form a word.");
  }
  void DrawBoard() {
    DrawAuthorFrame();
    DrawGrid();
    DrawPools();
    DrawCompletionText();
  }
  HeadlessConsole console;
};

TEST_P(BoardGeometry, KeyCellsStandWhereTheyBelong) {
  const BoardCase& bc = GetParam();
  const int columns = static_cast<int>(bc.lines.front().size());
  const int right = bc.left + 2 * columns;
  DrawBoard();

  struct Line {
    int row;
    uint8_t first, run, joint, last;
  };
  const std::vector<Line> frameLines = {
      {bc.gridTop, 201, 205, 209, 187},      // ╔═╤╗
      {bc.gridTop + 1, 186, ' ', 179, 186},  // first cell line (the cell is drawn over the blank)
      {bc.gridTop + 2, 199, 196, 197, 182},  // ╟─┼╢
      {bc.divider, 204, 205, 216, 185},      // ╠═╪╣: the pools' top replaces the grid's bottom
      {bc.divider + 2, 199, 196, 197, 182},
      {bc.poolBottom, 200, 205, 207, 188},   // ╚═╧╝
  };
  for (const Line& line : frameLines) {
    SCOPED_TRACE("frame row " + std::to_string(line.row));
    EXPECT_EQ(console.CharAt(bc.left, line.row), line.first);
    EXPECT_EQ(console.CharAt(bc.left + 2, line.row), line.joint);
    EXPECT_EQ(console.CharAt(right - 2, line.row), line.joint);
    EXPECT_EQ(console.CharAt(right, line.row), line.last);
    if (line.run != ' ') {
      EXPECT_EQ(console.CharAt(bc.left + 1, line.row), line.run);
    }
    EXPECT_EQ(console.Attrs(bc.left, line.row, 2 * columns + 1), std::string(2 * columns + 1, '\x70'));
  }
  // Nothing of the board above its top line, left of its edge, right of it
  // or below its bottom: the title frame's shading shows there.
  EXPECT_EQ(console.CharAt(bc.left, bc.gridTop - 1), 178);
  EXPECT_EQ(console.CharAt(bc.left - 1, bc.gridTop + 1), 178);
  EXPECT_EQ(console.CharAt(right + 1, bc.gridTop + 1), 178);
  EXPECT_EQ(console.CharAt(bc.left, bc.poolBottom + 1), 178);

  // Grid squares and pool cells at their columns and rows.
  const puzzle::AcrosticRecord& record = WorkingRecord();
  for (std::size_t k = 0; k < bc.gridRows.size(); ++k) {
    for (int c = 1; c <= columns; ++c) {
      const int col = bc.left + 2 * c - 1;
      EXPECT_EQ(console.CharAt(col, bc.gridRows[k]), record.cell(c, static_cast<int>(k) + 1).shown)
          << "grid " << c << "," << k + 1;
      EXPECT_EQ(console.AttrAt(col, bc.gridRows[k]), 0x70);
      EXPECT_EQ(console.CharAt(col, bc.poolRows[k]), record.cell(c, static_cast<int>(k) + 5).shown)
          << "pool " << c << "," << k + 5;
      EXPECT_EQ(console.AttrAt(col, bc.poolRows[k]), 0x70);
      EXPECT_EQ(console.CharAt(col + 1, bc.poolRows[k]), c == columns ? 186 : 179);
    }
  }
  // The pools hold letters: the first pool row is not blank on the screen.
  EXPECT_NE(console.CharAt(bc.left + 1, bc.poolRows[0]), ' ');

  // Clue centred on its row in yellow on blue.
  EXPECT_EQ(console.Bytes(36, bc.clueRow, 8), "THE CLUE");
  EXPECT_EQ(console.AttrAt(36, bc.clueRow), 0x1E);

  // Completion text from column 12 in white on blue, 58 characters a line.
  const std::string first = "Complete the Acrostic by choosing letters from the columns";
  const std::string second = "directly underneath. The letters which are left over will ";
  EXPECT_EQ(console.Bytes(12, bc.completionRow, 58), first);
  EXPECT_EQ(console.Bytes(12, bc.completionRow + 1, 58), second);
  EXPECT_EQ(console.Bytes(12, bc.completionRow + 2, 12), "form a word.");
  EXPECT_EQ(console.AttrAt(12, bc.completionRow), 0x1F);
  EXPECT_EQ(console.AttrAt(69, bc.completionRow + 1), 0x1F);  // the trailing blank
  EXPECT_EQ(console.CharAt(70, bc.completionRow + 1), 178);
  EXPECT_EQ(console.CharAt(12, bc.completionRow - 1), 178);
  EXPECT_EQ(console.CharAt(12, bc.completionRow + 3), bc.completionRow + 3 == 24 ? 205 : 178);
}

const BoardCase kBoards[] = {
    {"ThreeRows", {"A STITCH IN", " TIME SAVES", " NINE MEN  "}, "PROVERBS", 29, 4, 10, 16, {5, 7, 9},
     {11, 13, 15}, 3, 18},
    {"FourRows", {"TO BE OR", "NOT TO  ", " BE THAT", " IS IT  "}, "SHAKESPEARE", 32, 3, 11, 19,
     {4, 6, 8, 10}, {12, 14, 16, 18}, 2, 21},
    {"ThirtyColumns",
     {"THE QUICK BROWN FOX JUMPS OVER", "THE LAZY DOG AND RUNS AWAY NOW", "WHILE THE CAT SLEEPS ON A MAT "},
     "ABCDEFGHIJKLMNOPQR", 10, 4, 10, 16, {5, 7, 9}, {11, 13, 15}, 3, 18},
};

INSTANTIATE_TEST_SUITE_P(Board, BoardGeometry, ::testing::ValuesIn(kBoards),
                         [](const ::testing::TestParamInfo<BoardCase>& info) { return info.param.name; });

TEST(BoardTest, AuthorFrameTitleAndShading) {
  HeadlessConsole console;
  platform::Crt().Reset();
  puzzle::CurrentAuthorName() = "ANNE AUTHOR";
  DrawAuthorFrame();
  const std::string title = " This ACROSTIC was created by ANNE AUTHOR ";
  const int start = (79 - static_cast<int>(title.size())) / 2 + 2;
  EXPECT_EQ(console.Bytes(start, 1, static_cast<int>(title.size())), title);
  EXPECT_EQ(console.AttrAt(start, 1), 0x1F);
  EXPECT_EQ(console.CharAt(1, 24), 200);
  EXPECT_EQ(console.CharAt(80, 24), 188);
  EXPECT_EQ(console.CharAt(2, 23), 178);
  EXPECT_EQ(console.AttrAt(2, 23), 0x01);
}

TEST(BoardTest, CellsGoThroughTextOutputInBlackOnGrey) {
  HeadlessConsole console;
  platform::Crt().Reset();
  WorkingRecord() = player::testing::MakeAcrostic({"AB", "CD", "EF"}, "");
  platform::Crt().SetAttr(0x4E);  // whatever an earlier screen left
  DrawPools();
  EXPECT_EQ(platform::Crt().Attr(), 0x70);
  // The last pool cell drawn was column 2, pool row 3 at (41, 15); the text
  // cursor stands just after it.
  EXPECT_EQ(console.CharAt(41, 15), 'B');
  EXPECT_EQ(console.CursorColumn(), 42);
  EXPECT_EQ(console.CursorRow(), 15);
}

// Damaged sizes and positions: loops cut to 38 columns and 4 rows, and cells
// stored off the screen are not drawn at all.
TEST(BoardTest, DamagedRecordStaysOnScreenAndInArrays) {
  for (int16_t columns : {int16_t{-5}, int16_t{0}, int16_t{38}, int16_t{300}}) {
    for (int16_t rows : {int16_t{-1}, int16_t{0}, int16_t{2}, int16_t{9}}) {
      SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
      HeadlessConsole console;
      platform::Crt().Reset();
      puzzle::AcrosticRecord& record = WorkingRecord();
      record = puzzle::AcrosticRecord{};
      record.columns = columns;
      record.rows = rows;
      record.description.length = 255;
      record.completionSentence.length = 200;
      for (auto& column : record.cells)
        for (auto& cell : column) {
          cell.screenColumn = 0;
          cell.screenRow = 200;
          cell.shown = 'Q';
        }
      DrawAuthorFrame();
      DrawGrid();
      DrawPools();
      DrawCompletionText();
      EXPECT_EQ(console.Dump().find('Q'), std::string::npos);
      DrawBoardFrame(columns, rows, kGridFrame);
      DrawBoardFrame(columns, rows, kPoolFrame);
    }
  }
}

// A file may hold cells the creator never writes: one on the screen's last
// cell, where the text output would scroll the whole board up a row, and
// characters the text output takes as controls (line feed, carriage return,
// backspace, bell). Each shows where it is stored, like any other cell.
TEST(BoardTest, HostileCellsNeitherScrollNorActAsControls) {
  HeadlessConsole console;
  platform::Crt().Reset();
  puzzle::CurrentAuthorName() = "ANNE AUTHOR";
  puzzle::AcrosticRecord& record = WorkingRecord();
  record = player::testing::ThreeRowAcrostic();
  record.cell(11, 7).screenColumn = 80;
  record.cell(11, 7).screenRow = 25;
  const uint8_t controls[] = {10, 13, 8, 7};
  for (int c = 1; c <= 4; ++c) record.cell(c, 5).shown = controls[c - 1];
  record.cell(5, 3).screenRow = 25;  // a line feed there would scroll too
  record.cell(5, 3).shown = 10;
  DrawAuthorFrame();
  DrawGrid();
  DrawPools();
  DrawCompletionText();

  EXPECT_EQ(console.CharAt(1, 1), 201) << "the board scrolled";
  EXPECT_EQ(console.Bytes(12, 18, 8), "Complete");
  EXPECT_EQ(console.CharAt(80, 25), record.cell(11, 7).shown);
  EXPECT_EQ(console.AttrAt(80, 25), 0x70);
  EXPECT_EQ(console.CharAt(record.cell(5, 3).screenColumn, 25), 10);
  for (int c = 1; c <= 4; ++c) {
    const puzzle::Cell& cell = record.cell(c, 5);
    EXPECT_EQ(console.CharAt(cell.screenColumn, cell.screenRow), controls[c - 1]) << c;
    EXPECT_EQ(console.AttrAt(cell.screenColumn, cell.screenRow), 0x70) << c;
  }
  EXPECT_TRUE(console.Tones().empty());
}

}  // namespace
}  // namespace oq::tui
