// Window-relative writers: positions counted inside the standard text
// window, clipping at its edges, and the titled and framed windows on them.
#include "tui/window_writers.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "platform/headless/headless_console.h"
#include "platform/text_output.h"

namespace oq::tui {
namespace {

using platform::Crt;
using platform::HeadlessConsole;

std::string Repeat(int n, char ch) { return std::string(static_cast<std::size_t>(n), ch); }

class WindowWritersTest : public ::testing::Test {
 protected:
  void SetUp() override { Clear(); }
  void Clear() {
    for (int i = 0; i < platform::kScreenCells; ++i) console.Screen().SetCell(i, '.', 0x07);
  }
  void TearDown() override { Crt().Reset(); }
  HeadlessConsole console;
};

TEST_F(WindowWritersTest, WriteInWindowCountsFromTheWindowAndClipsToIt) {
  struct Case {
    int column, row, length;
    int screenColumn, screenRow, written;  // written 0: nothing anywhere
  };
  const Case cases[] = {
      {1, 1, 3, 10, 5, 3},
      {1, 1, 20, 10, 5, 11},  // stops at column 20
      {11, 4, 5, 20, 8, 1},   // the window's last cell
      {12, 1, 3, 0, 0, 0},    // starts right of the window
      {1, 5, 3, 0, 0, 0},     // below it
      {0, 1, 3, 0, 0, 0},     // left of it
      {1, 0, 3, 0, 0, 0},     // above it
      {-5, 2, 10, 0, 0, 0},   // a start outside writes nothing, even if the run would reach in
      {1, 1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.column << "," << c.row << " length " << c.length);
    Clear();
    Crt().SetWindow(10, 5, 20, 8);
    WriteInWindow(c.column, c.row, Repeat(c.length, 'w'), 0x4E);
    std::string dump = console.Dump();
    int count = 0;
    for (char ch : dump) count += ch == 'w';
    EXPECT_EQ(count, c.written);
    if (c.written) {
      EXPECT_EQ(console.Bytes(c.screenColumn, c.screenRow, c.written), Repeat(c.written, 'w'));
      EXPECT_EQ(console.AttrAt(c.screenColumn, c.screenRow), 0x4E);
    }
  }
}

TEST_F(WindowWritersTest, RepeatInWindowClipsItsCount) {
  Crt().SetWindow(10, 5, 20, 8);
  RepeatInWindow(5, 2, 100, '=', 0x1E);
  EXPECT_EQ(console.Bytes(13, 6, 9), "." + Repeat(7, '=') + ".") << "cut at column 20, no wrap";
  RepeatInWindow(1, 3, 0, '=', 0x1E);
  RepeatInWindow(1, 3, -4, '=', 0x1E);
  EXPECT_EQ(console.Bytes(10, 7, 11), Repeat(11, '.'));
  RepeatInWindow(1, 4, 1 << 30, '#', 0x1E);  // a wild count costs nothing
  EXPECT_EQ(console.Bytes(9, 8, 13), "." + Repeat(11, '#') + ".");
}

TEST_F(WindowWritersTest, TitledFrameCentresTheTitleInTheTopLine) {
  TitledFrame(1, 1, 20, 5, "ABCD", 0x30, SingleFrame);
  // Title from x1 + 1 + (x2 - x1 - length) div 2 = 2 + 7 = 9.
  EXPECT_EQ(console.Bytes(1, 1, 21), "\xDA" + Repeat(7, '\xC4') + "ABCD" + Repeat(7, '\xC4') + "\xBF.");
  for (int row = 2; row <= 4; ++row)
    EXPECT_EQ(console.Bytes(1, row, 21), "\xB3" + Repeat(18, '.') + "\xB3.");
  EXPECT_EQ(console.Bytes(1, 5, 21), "\xC0" + Repeat(18, '\xC4') + "\xD9.");
  EXPECT_EQ(console.Attrs(1, 1, 20), Repeat(20, '\x30'));
  EXPECT_EQ(console.AttrAt(2, 2), 0x07) << "the inside is not touched";
}

TEST_F(WindowWritersTest, TitledFrameTitleEdgeCases) {
  struct Case {
    std::string title;
    std::string top;  // columns 1-11 of row 1 for a frame 1,1 - 10,3
  };
  const Case cases[] = {
      {"", "\xC9" + Repeat(8, '\xCD') + "\xBB."},
      // Cut to x2 - x1 = 9 characters: they run from column 2 over the corner.
      {"ABCDEFGHIJKL", "\xC9" "ABCDEFGHI."},
      {"ABCDEFGH", "\xC9" "ABCDEFGH\xBB."},
      {"ABC", "\xC9\xCD\xCD\xCD" "ABC\xCD\xCD\xBB."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Clear();
    TitledFrame(1, 1, 10, 3, c.title, 0x1F, DoubleFrame);
    EXPECT_EQ(console.Bytes(1, 1, 11), c.top);
  }
}

TEST_F(WindowWritersTest, TitledFrameIsWindowRelativeAndClipped) {
  Crt().SetWindow(5, 3, 15, 6);
  TitledFrame(1, 1, 20, 6, "T", 0x70, SingleFrame);
  // The frame starts at the window's top left; its right side and bottom
  // line fall outside the window and are not drawn.
  EXPECT_EQ(console.Bytes(4, 3, 13), ".\xDA" + Repeat(9, '\xC4') + "T.");
  EXPECT_EQ(console.Bytes(4, 4, 13), ".\xB3" + Repeat(10, '.') + ".");
  EXPECT_EQ(console.Bytes(5, 7, 11), Repeat(11, '.'));
}

TEST_F(WindowWritersTest, FramedWindowLeavesItsInsideAsTheTextWindowCleared) {
  Crt().SetAttr(0x07);
  FramedWindow(1, 1, 80, 25, "Files", 0x1E, 0x1F, DoubleFrame);
  const auto& w = Crt().Window();
  EXPECT_EQ(w.x1, 2);
  EXPECT_EQ(w.y1, 2);
  EXPECT_EQ(w.x2, 79);
  EXPECT_EQ(w.y2, 24);
  EXPECT_EQ(Crt().Attr(), 0x1E);
  EXPECT_EQ(console.Bytes(1, 1, 3), "\xC9\xCD\xCD");
  EXPECT_EQ(console.Bytes(39, 1, 5), "Files");
  EXPECT_EQ(console.AttrAt(1, 1), 0x1F);
  for (int row = 2; row <= 24; ++row) {
    EXPECT_EQ(console.Bytes(1, row, 80), "\xBA" + Repeat(78, ' ') + "\xBA");
    EXPECT_EQ(console.Attrs(2, row, 78), Repeat(78, '\x1E'));
  }
  EXPECT_EQ(console.CursorColumn(), 2);
  EXPECT_EQ(console.CursorRow(), 2);
  // Writers now count from the inside until the caller sets the window back.
  WriteInWindow(1, 1, "x", 0x1E);
  EXPECT_EQ(console.CharAt(2, 2), 'x');
  Crt().SetWindow(1, 1, 80, 25);
  WriteInWindow(1, 1, "y", 0x1E);
  EXPECT_EQ(console.CharAt(1, 1), 'y');
}

TEST(FrameSetTest, SingleAndDoubleFrameCharacters) {
  EXPECT_EQ(SingleFrame, (FrameSet{218, 196, 191, 179, 179, 192, 196, 217}));
  EXPECT_EQ(DoubleFrame, (FrameSet{201, 205, 187, 186, 186, 200, 205, 188}));
}

}  // namespace
}  // namespace oq::tui
