// The standard text output: the text window and its checks, clearing,
// placement relative to the window, writing with wrap and scroll, writing a
// file's text as glyphs, the colour
// calls, and the plain line input's echo and editing.
#include "platform/text_output.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ios>
#include <string>
#include <utility>

#include "platform/headless/headless_console.h"

namespace oq::platform {
namespace {

// The cast matches the string constructor's unsigned count, so n must not be negative: -1 would
// become a huge length and throw.
std::string Repeat(int n, char ch) { return std::string(static_cast<std::size_t>(n), ch); }

// Crt() hands out an object the fixture does not own, so a window or colour set by one test could
// reach the next. TearDown resets it for that reason. The tests write through crt and read the
// result back from console.
class TextOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Dots make untouched cells distinguishable from the spaces that clearing and scrolling leave
    // behind.
    for (int i = 0; i < kScreenCells; ++i) console.Screen().SetCell(i, '.', 0x07);
  }
  void TearDown() override { Crt().Reset(); }
  HeadlessConsole console;
  TextOutput& crt = Crt();
};

TEST_F(TextOutputTest, StartsAsTheWholeScreenInLightGreyOnBlack) {
  crt.SetWindow(5, 5, 10, 10);
  crt.SetAttr(0x1E);
  // Only the construction of this console comes between the settings above and the checks below,
  // so it alone must bring back the full window and 0x07.
  HeadlessConsole fresh;  // a new machine starts the output afresh
  EXPECT_EQ(crt.Window().x1, 1);
  EXPECT_EQ(crt.Window().y1, 1);
  EXPECT_EQ(crt.Window().x2, 80);
  EXPECT_EQ(crt.Window().y2, 25);
  EXPECT_EQ(crt.Attr(), 0x07);
}

TEST_F(TextOutputTest, InvalidWindowsAreIgnored) {
  struct Case {
    int x1, y1, x2, y2;
  };
  // The first four each push one edge a single step outside columns 1-80 or rows 1-25. The last
  // two have the right edge left of the left one, and the bottom above the top.
  const Case invalid[] = {{0, 1, 80, 25}, {1, 0, 80, 25}, {1, 1, 81, 25}, {1, 1, 80, 26},
                          {10, 5, 9, 8},  {10, 5, 20, 4}};
  crt.SetWindow(10, 5, 20, 8);
  for (const Case& c : invalid) {
    crt.SetWindow(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(crt.Window().x1, 10);
    EXPECT_EQ(crt.Window().y2, 8);
  }
  crt.SetWindow(7, 7, 7, 7);  // one cell is a window
  EXPECT_EQ(crt.Window().x2, 7);
  // Setting a window also moves the cursor to its top left cell.
  EXPECT_EQ(console.CursorColumn(), 7);
  EXPECT_EQ(console.CursorRow(), 7);
}

TEST_F(TextOutputTest, ClrScrClearsOnlyTheWindow) {
  crt.SetWindow(10, 5, 20, 8);
  crt.SetAttr(0x1E);
  crt.GotoXY(3, 3);
  crt.ClrScr();
  for (int row = 5; row <= 8; ++row) {
    // Thirteen cells from column 9 take in one neighbour on each side of the window's columns
    // 10-20, so a clear that runs over by one shows up.
    EXPECT_EQ(console.Bytes(9, row, 13), "." + Repeat(11, ' ') + ".");
    EXPECT_EQ(console.Attrs(10, row, 11), Repeat(11, '\x1E'));
  }
  EXPECT_EQ(console.Bytes(10, 4, 11), Repeat(11, '.'));
  EXPECT_EQ(console.Bytes(10, 9, 11), Repeat(11, '.'));
  // The cursor stood at window place (3, 3), screen (12, 7), so finding it at (10, 5) shows that
  // clearing sends it home.
  EXPECT_EQ(console.CursorColumn(), 10);
  EXPECT_EQ(console.CursorRow(), 5);
}

TEST_F(TextOutputTest, GotoXYIsRelativeAndIgnoresPlacesOutsideTheWindow) {
  crt.SetWindow(10, 5, 20, 8);
  // The window is 11 columns by 4 rows, so this is its last cell: 10 + 11 - 1 = 20 and 5 + 4 - 1 =
  // 8.
  crt.GotoXY(11, 4);
  EXPECT_EQ(console.CursorColumn(), 20);
  EXPECT_EQ(console.CursorRow(), 8);
  EXPECT_EQ(crt.WhereX(), 11);
  EXPECT_EQ(crt.WhereY(), 4);
  // The first four are wrong on one axis only. The good half must not be applied either: (12, 1)
  // leaves the row at 4 rather than moving it to 1.
  for (auto [c, r] : {std::pair{12, 1}, {1, 5}, {0, 1}, {1, 0}, {-3, -3}}) {
    crt.GotoXY(c, r);
    EXPECT_EQ(crt.WhereX(), 11) << c << "," << r;
    EXPECT_EQ(crt.WhereY(), 4) << c << "," << r;
  }
}

TEST_F(TextOutputTest, PlaceThenOneCharacterWritesThatCellInTheTextColours) {
  crt.SetAttr(0x1E);
  crt.GotoXY(5, 9);
  crt.WriteChar('X');
  EXPECT_EQ(console.CharAt(5, 9), 'X');
  EXPECT_EQ(console.AttrAt(5, 9), 0x1E);
  EXPECT_EQ(console.CharAt(6, 9), '.');
  EXPECT_EQ(console.CursorColumn(), 6);
  EXPECT_EQ(console.CursorRow(), 9);
}

TEST_F(TextOutputTest, WritingWrapsAtTheWindowEdgeAndScrollsTheWindowOnly) {
  crt.SetWindow(10, 5, 14, 6);
  crt.SetAttr(0x70);
  // Five columns fit, so "abcde" fills row 5 and "fg" goes on to row 6, leaving the cursor in
  // window column 3.
  crt.Write("abcdefg");
  EXPECT_EQ(console.Bytes(9, 5, 7), ".abcde.");
  EXPECT_EQ(console.Bytes(9, 6, 7), ".fg....");
  EXPECT_EQ(crt.WhereX(), 3);
  EXPECT_EQ(crt.WhereY(), 2);
  crt.Write("hijkl");  // fills the last line: the window moves up one line
  EXPECT_EQ(console.Bytes(9, 4, 7), ".......");
  EXPECT_EQ(console.Bytes(9, 5, 7), ".fghij.");
  EXPECT_EQ(console.Bytes(9, 6, 7), ".kl   .");
  // Here h, i and j complete row 6, which moves up to row 5 as "fghij"; k and l then start the
  // freed row, and its other three cells are blanks.
  EXPECT_EQ(console.Attrs(12, 6, 3), Repeat(3, '\x70')) << "the new line is in the text colours";
  EXPECT_EQ(console.Bytes(9, 7, 7), ".......");
  EXPECT_EQ(crt.WhereX(), 3);
  EXPECT_EQ(crt.WhereY(), 2);
}

TEST_F(TextOutputTest, WritingTheLastCellOfTheScreenScrollsIt) {
  // A marker on row 2, which must turn up on row 1 if the whole screen moves by exactly one line.
  console.Screen().Put(1, 2, 'T', 0x07);
  crt.GotoXY(80, 25);
  // Filling the last cell scrolls at once, without waiting for another character, so Z ends on row
  // 24 and the cursor on an empty row 25.
  crt.WriteChar('Z');
  EXPECT_EQ(console.CharAt(1, 1), 'T');
  EXPECT_EQ(console.CharAt(80, 24), 'Z');
  EXPECT_EQ(console.Bytes(1, 25, 80), Repeat(80, ' '));
  EXPECT_EQ(console.CursorColumn(), 1);
  EXPECT_EQ(console.CursorRow(), 25);
}

TEST_F(TextOutputTest, ControlCharacters) {
  crt.SetWindow(10, 5, 20, 6);
  // The carriage return goes to the left edge without erasing, so X replaces only the a.
  crt.Write("abc\rX");
  EXPECT_EQ(console.Bytes(10, 5, 3), "Xbc");
  crt.Write("\n");
  EXPECT_EQ(crt.WhereX(), 2) << "a line feed keeps the column";
  EXPECT_EQ(crt.WhereY(), 2);
  // From column 2 the first backspace reaches column 1 and the second has no effect.
  crt.Write("\b\bY");  // back at the left edge it stays there; nothing is erased
  EXPECT_EQ(console.CharAt(10, 6), 'Y');
  crt.Write("\n");  // at the bottom: scrolls
  EXPECT_EQ(console.Bytes(10, 5, 3), "Y..");
  crt.Write("\a");
  EXPECT_EQ(console.Tones().size(), 1u);
  EXPECT_EQ(console.CharAt(11, 6), ' ') << "the bell writes nothing";
}

TEST_F(TextOutputTest, GlyphWritingShowsControlsAndStopsAtTheEdge) {
  crt.SetAttr(0x70);
  crt.GotoXY(77, 25);
  // Only four cells remain from column 77, so the four control codes are stored as characters and
  // XYZ is dropped. A scroll would have carried them to row 24, which must still hold dots.
  crt.WriteGlyphs("\a\b\n\rXYZ");  // the last cell of the screen: no scroll
  EXPECT_EQ(console.Bytes(77, 25, 4), "\a\b\n\r");
  EXPECT_EQ(console.Bytes(77, 24, 4), "....");
  EXPECT_EQ(console.AttrAt(80, 25), 0x70);
  EXPECT_TRUE(console.Tones().empty());
  EXPECT_EQ(console.CursorColumn(), 80);
  EXPECT_EQ(console.CursorRow(), 25);
  crt.SetWindow(10, 5, 20, 8);
  crt.GotoXY(1, 2);
  crt.WriteGlyphs("AB");
  EXPECT_EQ(console.Bytes(10, 6, 3), "AB.");
  EXPECT_EQ(console.CursorColumn(), 12);
}

TEST_F(TextOutputTest, ACursorOutsideTheWindowIsBroughtIn) {
  crt.SetWindow(10, 5, 20, 8);
  // This moves the cursor behind crt's back, so the next write has to check the screen's own
  // cursor against the window.
  console.Screen().SetCursor(1, 1);
  crt.WriteChar('Q');
  EXPECT_EQ(console.CharAt(1, 1), '.');
  EXPECT_EQ(console.CharAt(10, 5), 'Q');
}

TEST_F(TextOutputTest, ColourCallsLikeTheRunTime) {
  struct Case {
    uint8_t before;
    bool foreground;
    int value;
    uint8_t after;
  };
  // The low four bits are the foreground, the next three the background, the top bit blink. A
  // foreground call rewrites blink as well: 30 is above 15, so it gives colour 14 with blink on. A
  // background call keeps blink and uses three bits, so 9 counts as 1.
  const Case cases[] = {
      {0x07, true, 14, 0x0E},  {0x17, true, 14, 0x1E},  {0x97, true, 14, 0x1E},  // blink off
      {0x17, true, 14 + 128, 0x9E}, {0x17, true, 30, 0x9E},                       // blink on
      {0x0E, false, 1, 0x1E},  {0x8E, false, 4, 0xCE},  {0x1E, false, 9, 0x1E},   // bg 0-7
  };
  for (const Case& c : cases) {
    crt.SetAttr(c.before);
    if (c.foreground)
      crt.SetForeground(c.value);
    else
      crt.SetBackground(c.value);
    EXPECT_EQ(crt.Attr(), c.after) << std::hex << int(c.before) << (c.foreground ? " fg " : " bg ")
                                   << std::dec << c.value;
  }
}

TEST_F(TextOutputTest, LineInputEchoesAndEdits) {
  crt.SetAttr(0x70);
  crt.GotoXY(40, 11);
  // The line reads "ac" after this. Key 27 then empties it, otherwise the result would begin with
  // those letters.
  console.Text("ab\bc");
  console.Key(CharKey(27));
  console.Text("xyz");
  console.Scan(72);          // an extended key is ignored
  console.Text("\x01\t\b");  // so are other controls; Backspace is not
  console.Text("\r");
  EXPECT_EQ(crt.ReadLine(), "xy");
  // Column 42 held the z and is blank because Backspace rubs out the echo too; column 43 was never
  // reached.
  EXPECT_EQ(console.Bytes(39, 11, 6), ".xy ..");
  EXPECT_EQ(console.Attrs(40, 11, 2), "\x70\x70");
  EXPECT_EQ(console.CursorColumn(), 1) << "Enter ends the line";
  EXPECT_EQ(console.CursorRow(), 12);
}

TEST_F(TextOutputTest, LineInputKeepsAtMostMaxLengthCharacters) {
  crt.GotoXY(1, 3);
  console.Text("abcdef\r");
  // The surplus d, e and f are neither kept nor echoed, hence the dots in columns 4 and 5, and
  // Enter still ends the line.
  EXPECT_EQ(crt.ReadLine(3), "abc");
  EXPECT_EQ(console.Bytes(1, 3, 5), "abc..");
  crt.GotoXY(1, 5);
  console.Text("\b\x1B\r");  // editing an empty line does nothing
  EXPECT_EQ(crt.ReadLine(), "");
  EXPECT_EQ(console.Bytes(1, 5, 3), "...");
}

TEST_F(TextOutputTest, LineInputWaitsForTypedKeysOnly) {
  console.SetMousePresent(true);
  // A mouse event is queued ahead of the keys and must neither end the line nor add to it.
  console.MouseMove(10, 10, 5);
  console.Text("ok\r", 100);
  EXPECT_EQ(crt.ReadLine(), "ok");
  EXPECT_EQ(console.NowMs(), 100);
  // With no Enter in the script the read uses up the keys, and the headless console throws instead
  // of waiting for ever.
  console.Text("no end");
  EXPECT_THROW(crt.ReadLine(), ScriptExhausted);
}

}  // namespace
}  // namespace oq::platform
