// The window stack: what a window draws (box styles and the shadow), that
// closing puts back cells and cursor exactly, the popup and FillArea.
#include "tui/windows.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/headless_console.h"
#include "tui/cursor.h"
#include "tui/keyboard.h"
#include "tui/screen_writer.h"

namespace oq::tui {
namespace {

using platform::HeadlessConsole;
using platform::ScreenCell;

std::string Repeat(int n, char ch) { return std::string(static_cast<std::size_t>(n), ch); }

// Sets up keyboard and window state around a headless console, then lets tests compare
// whole-screen snapshots. The usual path is Pattern, Cells, open, close, Differences, where 0
// means that every cell came back. The window stack and keyProc live outside the fixture, so both
// are set again after each test.
class WindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitKeysAndMouse();
    InitWindows();
  }
  void TearDown() override {
    // The popup test installs a handler that captures its own local variables by reference. Those
    // are gone once the test body ends, so the handler must be replaced before anything can call
    // it again.
    keyProc = [](uint8_t&) {};
    InitWindows();
  }

  // Every cell different, so a cell put back in the wrong place shows.
  void Pattern() {
    // Characters repeat every 90 cells and attributes every 251. These share no factor, so a pair
    // would first recur after 22590 cells. The characters run from '!' to 'z', so a blank, line or
    // block character on the screen must have been drawn.
    for (int i = 0; i < platform::kScreenCells; ++i)
      console.Screen().SetCell(i, static_cast<uint8_t>('!' + i % 90), static_cast<uint8_t>(i % 251));
  }
  // Copies the cells row by row, so column c of row r is at (r - 1) * 80 + (c - 1). Tests use this
  // to look up single cells, such as 5 * 80 + 8 for column 9, row 6.
  std::vector<ScreenCell> Cells() const {
    std::vector<ScreenCell> out;
    for (int i = 0; i < platform::kScreenCells; ++i) out.push_back(console.Screen().CellAt(i));
    return out;
  }
  // The snapshot must hold kScreenCells entries, as Cells returns. The cursor is not part of it
  // and needs its own checks.
  int Differences(const std::vector<ScreenCell>& before) const {
    int n = 0;
    for (int i = 0; i < platform::kScreenCells; ++i) n += console.Screen().CellAt(i) != before[i];
    return n;
  }

  HeadlessConsole console;
};

TEST_F(WindowsTest, InitWindowsRecordsTheRowCountAndOpensNothing) {
  EXPECT_EQ(ScreenRowCount(), 25);
  EXPECT_EQ(OpenWindowCount(), 0);
  Pattern();
  auto before = Cells();
  CloseWindow();  // nothing open: nothing happens
  EXPECT_EQ(Differences(before), 0);
}

// Style 7 draws the same double frame as style 2, as 5 to 9 repeat 0 to 4 with a shadow added.
// Columns 17 to 63 are the 47 inner cells, and 49 counts both sides.
TEST_F(WindowsTest, OpenDrawsAFilledBoxInTheStyle) {
  struct Case {
    int style;
    uint8_t topLeft, horizontal, vertical;
  };
  const Case cases[] = {{0, ' ', ' ', ' '}, {1, 0xDA, 0xC4, 0xB3}, {2, 0xC9, 0xCD, 0xBA},
                        {3, 0xD6, 0xC4, 0xBA}, {4, 0xD5, 0xCD, 0xB3}, {7, 0xC9, 0xCD, 0xBA}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style);
    Pattern();
    OpenWindow(16, 10, 64, 12, 14, 4, c.style);
    EXPECT_EQ(console.CharAt(16, 10), c.topLeft);
    EXPECT_EQ(console.CharAt(17, 10), c.horizontal);
    EXPECT_EQ(console.CharAt(64, 11), c.vertical);
    EXPECT_EQ(console.Bytes(17, 11, 47), Repeat(47, ' '));
    EXPECT_EQ(console.Attrs(16, 11, 49), Repeat(49, '\x4E'));
    CloseWindow();
  }
}

// The shadow falls to the left and below, in solid blocks that replace what was there. It lies
// outside the window's rectangle, so closing must put back more than the box: here column 9 and
// row 17 as well.
TEST_F(WindowsTest, ShadowOfStylesFiveToNine) {
  Pattern();
  auto before = Cells();
  OpenWindow(10, 6, 70, 16, 0, 3, 5);  // the player's help window
  EXPECT_EQ(console.CharAt(10, 6), ' ') << "style 5 is the invisible frame of style 0";
  EXPECT_EQ(console.AttrAt(10, 6), 0x30);
  // Column x1 - 1 from row y1 + 1 to y2 + 1.
  EXPECT_EQ(console.Screen().Get(9, 6), before[5 * 80 + 8]) << "the shadow starts one row down";
  for (int row = 7; row <= 17; ++row) {
    EXPECT_EQ(console.CharAt(9, row), 0xDB) << "row " << row;
    EXPECT_EQ(console.AttrAt(9, row), 0x08) << "row " << row;
  }
  // Row y2 + 1 from column x1 for x2 - x1 - 1 cells.
  EXPECT_EQ(console.Bytes(10, 17, 59), Repeat(59, '\xDB'));
  // The run is 70 - 10 - 1 = 59 cells, columns 10 to 68, so column 69 keeps its old content. The
  // corner at column 9 belongs to the vertical part.
  EXPECT_EQ(console.Attrs(10, 17, 59), Repeat(59, '\x08'));
  EXPECT_EQ(console.Screen().Get(69, 17), before[16 * 80 + 68]);
  EXPECT_EQ(console.Screen().Get(71, 7), before[6 * 80 + 70]) << "no shadow on the right";
  CloseWindow();
  EXPECT_EQ(Differences(before), 0);
}

// A window at column 1 would need its shadow in column 0. The whole shadow is then dropped, while
// style 6 still draws the single frame of style 1.
TEST_F(WindowsTest, ShadowNeedsRoomOnTheLeft) {
  Pattern();
  auto before = Cells();
  OpenWindow(1, 5, 20, 8, 15, 1, 6);
  EXPECT_EQ(console.CharAt(1, 5), 0xDA);
  EXPECT_EQ(console.Screen().Get(2, 9), before[8 * 80 + 1]) << "no shadow row either";
  CloseWindow();
  EXPECT_EQ(Differences(before), 0);
}

TEST_F(WindowsTest, CloseRestoresCellsCursorPositionAndShapeExactly) {
  Pattern();
  console.Screen().SetCursor(33, 21);
  SetCursorLines(3, 5);  // an uncommon shape must come back as it was
  auto before = Cells();
  OpenWindow(20, 10, 60, 14, 0, 7, 2);
  // Proves that the window drew something; otherwise the zero after closing would mean nothing.
  EXPECT_GT(Differences(before), 0);
  ShowTextAt(21, 11, 0, 7, "  Enter filename : ");
  // Moves the cursor and changes its shape while the window is open, so the checks below pass only
  // if closing restores both.
  console.Screen().SetCursor(40, 11);
  SetCursorShape('O');
  CloseWindow();
  EXPECT_EQ(Differences(before), 0);
  EXPECT_EQ(console.CursorColumn(), 33);
  EXPECT_EQ(console.CursorRow(), 21);
  EXPECT_EQ(console.CursorStartLine(), 3);
  EXPECT_EQ(console.CursorEndLine(), 5);
  EXPECT_EQ(OpenWindowCount(), 0);
}

// Closing the second window must bring back the first, not the bare pattern. The two overlap in
// columns 20 to 30 and rows 8 to 12, and the second also covers part of the first one's shadow in
// row 13.
TEST_F(WindowsTest, WindowsCloseLastInFirstOut) {
  Pattern();
  auto bare = Cells();
  OpenWindow(5, 5, 30, 12, 15, 1, 7);
  auto withFirst = Cells();
  OpenWindow(20, 8, 50, 20, 14, 4, 2);
  CloseWindow();
  EXPECT_EQ(Differences(withFirst), 0);
  CloseWindow();
  EXPECT_EQ(Differences(bare), 0);
}

// What is saved must follow where the drawing really lands. A box from column 70 to 85 puts
// columns 81 to 85 into columns 1 to 5 of the next row, outside its nominal rectangle.
TEST_F(WindowsTest, OffScreenPartsAreRestoredToo) {
  struct Case {
    int x1, y1, x2, y2, style;
  };
  const Case cases[] = {
      {60, 20, 79, 25, 7},  // shadow row below the screen
      {70, 5, 85, 8, 2},    // past column 80: the frame runs on into the next rows
      {1, 1, 80, 25, 2},    // the whole screen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2);
    Pattern();
    auto before = Cells();
    OpenWindow(c.x1, c.y1, c.x2, c.y2, 15, 1, c.style);
    CloseWindow();
    EXPECT_EQ(Differences(before), 0);
  }
}

// Callers pair each open with a close without asking whether the open succeeded. A refused open
// therefore has to be remembered, so that its close is used up without touching a real window.
TEST_F(WindowsTest, OpensBeyondTheLimitArePairedWithCloses) {
  Pattern();
  auto before = Cells();
  for (int i = 0; i < kMaxWindows; ++i) OpenWindow(1 + i, 1 + i, 20 + i, 5 + i, 15, i % 8, 1);
  auto full = Cells();
  // This rectangle is clear of the stacked windows, so anything drawn by mistake would change
  // cells.
  OpenWindow(40, 15, 70, 22, 15, 4, 2);
  EXPECT_EQ(Differences(full), 0) << "a refused window draws nothing";
  EXPECT_EQ(OpenWindowCount(), kMaxWindows);
  CloseWindow();
  EXPECT_EQ(Differences(full), 0) << "its close must not close the tenth";
  for (int i = 0; i < kMaxWindows; ++i) CloseWindow();
  EXPECT_EQ(Differences(before), 0);
}

TEST_F(WindowsTest, PopupMessageShowsTheTextUntilAKeyThenGoesAway) {
  Pattern();
  auto before = Cells();
  const std::string text = " No Oquilane Files were found.";
  const int length = static_cast<int>(text.size());
  std::string top, middle;
  uint8_t attr = 0;
  // The popup is gone when PopupMessage returns, so its picture has to be taken from inside the
  // wait for a key. If the handler never ran, the strings would stay empty and the comparisons
  // would fail.
  keyProc = [&](uint8_t&) {
    top = console.Bytes(25, 5, length + 2);
    middle = console.Bytes(25, 6, length + 2);
    attr = console.AttrAt(26, 6);
  };
  // The key must be scripted before the call, because PopupMessage does not return without one.
  // The clock reading of 700 afterwards shows that it waited for this key.
  console.Char('x', 700);
  // The box fits the text: 30 characters plus two frame cells take columns 25 to 56.
  PopupMessage(25, 5, 14, 4, 2, text);
  EXPECT_EQ(top, "\xC9" + Repeat(length, '\xCD') + "\xBB");
  EXPECT_EQ(middle, "\xBA" + text + "\xBA");
  EXPECT_EQ(attr, 0x4E);
  EXPECT_EQ(console.NowMs(), 700);
  EXPECT_EQ(Differences(before), 0);
  EXPECT_TRUE(console.ScriptEmpty()) << "the key is consumed";
}

// Five columns by three rows make 15 cells. The count is exact because the pattern contains no
// 0xB2, so each filled cell is bound to differ from before.
TEST_F(WindowsTest, FillAreaSetsCharacterAndColoursOfEveryCell) {
  Pattern();
  auto before = Cells();
  FillArea(3, 4, 7, 6, 14, 1, 0xB2);
  for (int row = 4; row <= 6; ++row) {
    EXPECT_EQ(console.Bytes(3, row, 5), Repeat(5, '\xB2'));
    EXPECT_EQ(console.Attrs(3, row, 5), Repeat(5, '\x1E'));
  }
  // Exactly those 15 cells changed.
  EXPECT_EQ(Differences(before), 15);
}

}  // namespace
}  // namespace oq::tui
