// Direct writers: attributes, wrapping past column 80 and the buffer's end,
// centring, character runs, rectangles and box styles.
#include "tui/screen_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/headless/headless_console.h"

namespace oq::tui {
namespace {

// Gives each test a fresh headless console. The writers take no console argument, so a test calls
// them by screen position and reads the result back through this object. Columns and rows count
// from 1, while cell indexes count from 0.
class ScreenWriterTest : public ::testing::Test {
 protected:
  platform::HeadlessConsole console;
};

// n must not be negative: the cast would turn -1 into a huge size and the string constructor would
// throw.
std::string Repeat(int n, char ch) { return std::string(static_cast<std::size_t>(n), ch); }

// Gives the screen a non-blank background. A fresh console already holds spaces, so a stray or
// absent blank would not show on it.
void FillScreenWith(platform::HeadlessConsole& console, char ch) {
  for (int i = 0; i < platform::kScreenCells; ++i)
    console.Screen().SetCell(i, static_cast<uint8_t>(ch), 0x07);
}

// The attribute is one byte with the background in the high four bits: 14 on 4 is 4 * 16 + 14 = 78
// = 0x4E. Oversized inputs are not rejected: 14 on 17 gives 0x11E, and the low 8 bits leave 0x1E.
TEST(ColorAttrTest, BackgroundTimesSixteenOrForeground) {
  struct Case {
    int fg, bg;
    uint8_t attr;
  };
  const Case cases[] = {
      {14, 4, 0x4E}, {15, 0, 0x0F}, {0, 7, 0x70}, {0, 3, 0x30},
      {14, 1, 0x1E},
      {7, 8, 0x87},   // a background of 8 sets the blink bit
      {17, 0, 0x11},  // a foreground above 15 runs into the background bits
      {14, 17, 0x1E}, // kept to 8 bits
  };
  for (const Case& c : cases) EXPECT_EQ(ColorAttr(c.fg, c.bg), c.attr) << c.fg << " on " << c.bg;
}

// Columns 75 to 80 take six characters, so the seventh lands in column 1 of the next row. On row
// 25 there is no next row, and only columns 78 to 80 are written.
TEST_F(ScreenWriterTest, ShowTextAtWrapsToNextRowAndStaysInBuffer) {
  ShowTextAt(75, 1, 14, 4, "0123456789");
  EXPECT_EQ(console.Bytes(75, 1, 6), "012345");
  EXPECT_EQ(console.Bytes(1, 2, 4), "6789");
  EXPECT_EQ(console.AttrAt(1, 2), 0x4E);
  ShowTextAt(78, 25, 15, 0, "ABCDEFG");  // past the last cell: cut, never outside
  EXPECT_EQ(console.Bytes(78, 25, 3), "ABC");
  EXPECT_EQ(console.CharAt(1, 1), ' ') << "a write past the end must not come round to the top";
}

// The limit applies to the text, not the row. Without it the other 20 characters would wrap into
// row 4, which must keep its blank and its 0x07.
TEST_F(ScreenWriterTest, ShowTextAtWritesAtMostEightyCharacters) {
  ShowTextAt(1, 3, 15, 1, Repeat(100, 'x'));
  EXPECT_EQ(console.Bytes(1, 3, 80), Repeat(80, 'x'));
  EXPECT_EQ(console.CharAt(1, 4), ' ');
  EXPECT_EQ(console.AttrAt(1, 4), 0x07);
}

TEST_F(ScreenWriterTest, DirectWritersLeaveTheCursorAlone) {
  console.Screen().SetCursor(7, 9);
  ShowTextAt(1, 9, 15, 0, "hello");
  ClearArea(1, 1, 80, 25, 7, 0);
  DrawBox(1, 1, 80, 25, 15, 1, 2);
  EXPECT_EQ(console.CursorColumn(), 7);
  EXPECT_EQ(console.CursorRow(), 9);
}

// Each cell is a character plus an attribute, and these two writers change one half each. The
// second call starts at column 12, so it recolours the Y and the d and leaves the first two cells
// at 0x4E.
TEST_F(ScreenWriterTest, PutCharsAndPutAttrsEachKeepTheOtherHalfOfTheCell) {
  ShowTextAt(10, 5, 14, 4, "abcd");
  PutChars(11, 5, "XY");
  EXPECT_EQ(console.Bytes(10, 5, 4), "aXYd");
  EXPECT_EQ(console.Attrs(10, 5, 4), Repeat(4, '\x4E'));
  PutAttrs(12, 5, 0x70, 2);
  EXPECT_EQ(console.Bytes(10, 5, 4), "aXYd");
  EXPECT_EQ(console.Attrs(10, 5, 4), "\x4E\x4E\x70\x70");
  PutAttrs(80, 5, 0x1E, 2);  // runs on into the next row like the text writers
  EXPECT_EQ(console.AttrAt(1, 6), 0x1E);
}

// The start column is left + (width - length) / 2, rounded down. For 1 to 80 and length 11 the
// spare is 69, half is 34, and the text starts in column 35. A negative spare must not move the
// start left of the given edge.
TEST_F(ScreenWriterTest, WriteCenteredPutsTheOddSpareColumnOnTheRight) {
  struct Case {
    int left, right, length, column;
  };
  const Case cases[] = {
      {1, 80, 10, 36}, {1, 80, 11, 35}, {1, 80, 80, 1}, {1, 80, 90, 1},
      {10, 20, 3, 14},  // width 11, spare 8
      {10, 20, 4, 13},  // spare 7: 3 on the left, 4 on the right
      {10, 12, 5, 10},  // longer than the width: from left, not cut
  };
  for (const Case& c : cases) {
    // Wipes the run of the case before. Otherwise its characters could still stand to the left of
    // a shorter text and break the neighbour check.
    ClearArea(1, 7, 80, 8, 7, 0);
    WriteCentered(c.left, c.right, 7, 15, 1, Repeat(c.length, 'm'));
    int written = std::min(c.length, 80);
    SCOPED_TRACE(testing::Message() << c.left << "-" << c.right << " length " << c.length);
    EXPECT_EQ(console.Bytes(c.column, 7, written), Repeat(written, 'm'));
    // Column 1 has no left neighbour to look at.
    if (c.column > 1) {
      EXPECT_EQ(console.CharAt(c.column - 1, 7), ' ');
    }
    EXPECT_EQ(console.AttrAt(c.column, 7), 0x1F);
  }
  // Only the first 80 of a longer text are written.
  EXPECT_EQ(console.CharAt(1, 8), ' ');
}

// A count above 80 is not cut to 80 but collapses to a single character, so a caller wanting a
// longer run must build it from pieces.
TEST(CharRunTest, CountsOutsideOneToEightyGiveNothingOrOneCharacter) {
  EXPECT_EQ(CharRun(0, 'c'), "");
  EXPECT_EQ(CharRun(-3, 'c'), "");
  EXPECT_EQ(CharRun(1, 'c'), "c");
  EXPECT_EQ(CharRun(80, 0xDB), Repeat(80, '\xDB'));
  EXPECT_EQ(CharRun(81, 'c'), "c");
  EXPECT_EQ(CharRun(200, 'c'), "c");
}

// Unlike the text writers, this one cuts each row at column 80. Columns 70 to 80 are 11 cells; the
// five beyond would otherwise appear in columns 1 to 5 of the row below, which is why rows 4 and 5
// are both checked.
TEST_F(ScreenWriterTest, ClearAreaStopsAtColumnEighty) {
  FillScreenWith(console, 'z');
  ClearArea(70, 3, 85, 4, 14, 1);
  EXPECT_EQ(console.Bytes(70, 3, 11), Repeat(11, ' '));
  EXPECT_EQ(console.Attrs(70, 4, 11), Repeat(11, '\x1E'));
  EXPECT_EQ(console.Bytes(1, 4, 3), "zzz") << "the cut run must not spill into the next row";
  EXPECT_EQ(console.Bytes(1, 5, 3), "zzz");
  EXPECT_EQ(console.CharAt(69, 3), 'z');
}

// The top row 10 lies below the bottom row 9. The z fill would reveal a clear, and the 0x07
// attributes would reveal a recolour to 0x1E.
TEST_F(ScreenWriterTest, RectanglesUpsideDownDrawNothing) {
  FillScreenWith(console, 'z');
  ClearArea(1, 10, 80, 9, 14, 1);
  RecolorArea(1, 10, 80, 9, 14, 1);
  EXPECT_EQ(console.Bytes(1, 9, 80), Repeat(80, 'z'));
  EXPECT_EQ(console.Attrs(1, 10, 80), Repeat(80, '\x07'));
}

// Reads one column more on either side, so a rectangle that is off by one shows up at column 4 or
// 9. Both corners belong to the area: columns 5 to 8 are four cells.
TEST_F(ScreenWriterTest, RecolorAreaKeepsTheCharacters) {
  FillScreenWith(console, 'z');
  RecolorArea(5, 2, 8, 3, 0, 3);
  EXPECT_EQ(console.Bytes(5, 2, 4), "zzzz");
  EXPECT_EQ(console.Attrs(4, 2, 6), "\x07\x30\x30\x30\x30\x07");
  EXPECT_EQ(console.Attrs(5, 3, 4), Repeat(4, '\x30'));
  EXPECT_EQ(console.AttrAt(5, 4), 0x07);
}

// Styles 1 to 4 select line-drawing sets and 0 draws blanks, still in the box colours. The other
// values tested serve as the character code for the whole frame, so 5 draws character 5 and not a
// fifth line style.
TEST_F(ScreenWriterTest, DrawBoxStylesAndTheValueAsCharacter) {
  struct Case {
    int style;
    const char* chars;  // TL TR BL BR horizontal vertical
  };
  const Case cases[] = {
      {0, "      "},
      {1, "\xDA\xBF\xC0\xD9\xC4\xB3"},
      {2, "\xC9\xBB\xC8\xBC\xCD\xBA"},
      {3, "\xD6\xB7\xD3\xBD\xC4\xBA"},
      {4, "\xD5\xB8\xD4\xBE\xCD\xB3"},
      {219, "\xDB\xDB\xDB\xDB\xDB\xDB"},
      {5, "\x05\x05\x05\x05\x05\x05"},
      {'*', "******"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style);
    FillScreenWith(console, 'z');
    DrawBox(10, 5, 15, 8, 14, 4, c.style);
    std::string s(c.chars);
    // The box is 6 columns wide, which leaves 4 horizontal cells between the corners. The table
    // string is indexed in the order given at its field: 0 to 3 are corners, 4 is horizontal, 5 is
    // vertical.
    EXPECT_EQ(console.Bytes(10, 5, 6), s.substr(0, 1) + Repeat(4, s[4]) + s.substr(1, 1));
    for (int row = 6; row <= 7; ++row)
      EXPECT_EQ(console.Bytes(10, row, 6), s.substr(5, 1) + "zzzz" + s.substr(5, 1));
    EXPECT_EQ(console.Bytes(10, 8, 6), s.substr(2, 1) + Repeat(4, s[4]) + s.substr(3, 1));
    // Frame cells in the colours, the inside and the outside untouched.
    EXPECT_EQ(console.Attrs(10, 5, 6), Repeat(6, '\x4E'));
    EXPECT_EQ(console.Attrs(11, 6, 4), Repeat(4, '\x07'));
    EXPECT_EQ(console.CharAt(9, 5), 'z');
    EXPECT_EQ(console.CharAt(16, 8), 'z');
    EXPECT_EQ(console.CharAt(10, 9), 'z');
  }
}

// The run between the corners is x2 - x1 - 1 = 0 cells here, so the corners must touch. With only
// two rows there are no side cells either.
TEST_F(ScreenWriterTest, DrawBoxTwoColumnsWideHasNoHorizontalRun) {
  FillScreenWith(console, 'z');
  DrawBox(10, 5, 11, 6, 15, 0, 1);
  EXPECT_EQ(console.Bytes(10, 5, 3), "\xDA\xBFz");
  EXPECT_EQ(console.Bytes(10, 6, 3), "\xC0\xD9z");
}

// Unlike DrawBox, this also blanks and colours the interior: 80 columns less two sides leave 78
// cells at 0x0F. Row 4 shows that nothing is cleared below the box.
TEST_F(ScreenWriterTest, FilledBoxClearsTheInside) {
  FillScreenWith(console, 'z');
  FilledBox(1, 1, 80, 3, 15, 0, 2);
  EXPECT_EQ(console.Bytes(1, 1, 80), "\xC9" + Repeat(78, '\xCD') + "\xBB");
  EXPECT_EQ(console.Bytes(1, 2, 80), "\xBA" + Repeat(78, ' ') + "\xBA");
  EXPECT_EQ(console.Attrs(2, 2, 78), Repeat(78, '\x0F'));
  EXPECT_EQ(console.Bytes(1, 3, 80), "\xC8" + Repeat(78, '\xCD') + "\xBC");
  EXPECT_EQ(console.Bytes(1, 4, 80), Repeat(80, 'z'));
}

}  // namespace
}  // namespace oq::tui
