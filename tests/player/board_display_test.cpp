// The player's cursor cell, column redraw and key line on the headless screen.
#include "player/board_display.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/headless/headless_console.h"
#include "platform/text_output.h"
#include "puzzle/globals.h"
#include "test_records.h"
#include "tui/board.h"

namespace oq::player {
namespace {

using platform::HeadlessConsole;
using puzzle::WorkingRecord;

// Each test gets a new fixture, so the console is already built, with a fresh screen, when SetUp
// resets the state that outlives a test: the text output and the global working record.
class BoardDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Crt().Reset();
    WorkingRecord() = testing::ThreeRowAcrostic();
  }
  // Looks the cell up through the screen position stored in the record, so the tests name cells by
  // column and row and hold no screen coordinates of their own.
  uint8_t CharOf(int c, int r) const {
    const puzzle::Cell& cell = WorkingRecord().cell(c, r);
    return console.CharAt(cell.screenColumn, cell.screenRow);
  }
  uint8_t AttrOf(int c, int r) const {
    const puzzle::Cell& cell = WorkingRecord().cell(c, r);
    return console.AttrAt(cell.screenColumn, cell.screenRow);
  }
  HeadlessConsole console;
};

TEST_F(BoardDisplayTest, CursorCellColoursAndBlankSquare) {
  tui::DrawGrid();
  const int cursorColumnBefore = console.CursorColumn();
  const int cursorRowBefore = console.CursorRow();
  // Column 1, row 2 is a blank square.
  WorkingRecord().cell(1, 2).highlight = 1;
  DrawCursorCell(1, 2);
  // 219 is the solid block of code page 437. The highlight may change only the attribute, so the
  // same character is expected in both states.
  EXPECT_EQ(CharOf(1, 2), 219);
  EXPECT_EQ(AttrOf(1, 2), 0x4E);
  WorkingRecord().cell(1, 2).highlight = 0;
  DrawCursorCell(1, 2);
  EXPECT_EQ(CharOf(1, 2), 219);
  EXPECT_EQ(AttrOf(1, 2), 0x70);
  // Written straight into the screen: the text cursor stays put.
  EXPECT_EQ(console.CursorColumn(), cursorColumnBefore);
  EXPECT_EQ(console.CursorRow(), cursorRowBefore);
  // Cells outside the arrays are no cells at all.
  DrawCursorCell(0, 5);
  // Columns end at 38 and rows at 8, so 39 and 9 are each one past the end. Nothing is asserted
  // here: the calls just have to return.
  DrawCursorCell(39, 1);
  DrawCursorCell(1, 9);
}

TEST_F(BoardDisplayTest, ColumnOfThreeRowsLeavesRow4AndRow8Alone) {
  puzzle::AcrosticRecord& record = WorkingRecord();
  // Left-overs in the unused rows, placed where a drawing would show.
  record.cell(2, 4) = puzzle::Cell{40, 22, 'X', 'X', 0, 1};
  record.cell(2, 8) = puzzle::Cell{42, 22, 'Y', 'Y', 0, 1};
  record.cell(2, 1).shown = 'Q';
  record.cell(2, 6).highlight = 1;
  DrawColumn(2);
  // With three rows in use, only rows 1 to 3 and 5 to 7 may be drawn. A loop over all eight would
  // put X and Y here.
  EXPECT_EQ(console.CharAt(40, 22), ' ');
  EXPECT_EQ(console.CharAt(42, 22), ' ');
  for (int r : {1, 2, 3, 5, 6, 7}) EXPECT_EQ(CharOf(2, r), record.cell(2, r).shown) << r;
  EXPECT_EQ(CharOf(2, 1), 'Q');
  EXPECT_EQ(AttrOf(2, 6), 0x4E);
  EXPECT_EQ(AttrOf(2, 5), 0x70);
}

TEST_F(BoardDisplayTest, NoHighlightAfterClearHighlights) {
  // One grid row and one pool row, since a column is drawn from both halves.
  for (int r : {2, 6}) {
    SCOPED_TRACE(r);
    WorkingRecord().cell(3, r).highlight = 1;
    DrawColumn(3);
    EXPECT_EQ(AttrOf(3, r), 0x4E);
    ClearHighlights();
    DrawColumn(3);
    for (int k : {1, 2, 3, 5, 6, 7}) EXPECT_EQ(AttrOf(3, k), 0x70) << k;
  }
  // Every used cell, and only those.
  WorkingRecord().cell(11, 7).highlight = 1;
  WorkingRecord().cell(12, 7).highlight = 1;
  WorkingRecord().cell(1, 8).highlight = 1;
  ClearHighlights();
  // Column 11, row 7 (4 + 3) is the last used cell of this 11-column, three-row record; column 12
  // and row 8 lie just outside.
  EXPECT_EQ(WorkingRecord().cell(11, 7).highlight, 0);
  EXPECT_EQ(WorkingRecord().cell(12, 7).highlight, 1);
  EXPECT_EQ(WorkingRecord().cell(1, 8).highlight, 1);
}

TEST_F(BoardDisplayTest, KeyLineInBothPracticeStates) {
  const std::string text =
      "     F1-Help  F2-Reset  F5-Train  F6-Cheat  F7-Auto  F9-Save  F10/Esc-Quit      ";
  ASSERT_EQ(text.size(), 80u);
  for (bool practice : {false, true}) {
    SCOPED_TRACE(practice);
    DrawPlayKeyLine(practice);
    EXPECT_EQ(console.Bytes(1, 25, 80), text);
    std::string attrs(80, '\x0F');
    // Offset 27 counts from 0, so screen columns 28 to 32 change: the word Train, without its F5-
    // prefix.
    if (practice) attrs.replace(27, 5, std::string(5, '\x4E'));
    EXPECT_EQ(console.Attrs(1, 25, 80), attrs);
  }
}

}  // namespace
}  // namespace oq::player
