// The cursor: the one-letter shapes, scan lines read back exactly, placement
// relative to the text window, and the beep in virtual time.
#include "tui/cursor.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_console.h"
#include "platform/text_output.h"

namespace oq::tui {
namespace {

using platform::Crt;
using platform::CursorShape;
using platform::HeadlessConsole;

class CursorTest : public ::testing::Test {
 protected:
  // One test narrows the shared text window. The reset runs while the console member still exists,
  // and later tests find the full screen again.
  void TearDown() override { Crt().Reset(); }
  HeadlessConsole console;
};

TEST_F(CursorTest, ShapeLetters) {
  struct Case {
    char letter;
    int start, end;
    CursorShape shape;
  };
  const Case cases[] = {
      {'O', 14, 0, CursorShape::Hidden}, {'N', 6, 7, CursorShape::Normal},
      {'F', 0, 7, CursorShape::Block},   {'H', 4, 6, CursorShape::Half},
      {'o', 14, 0, CursorShape::Hidden}, {'f', 0, 7, CursorShape::Block},
      {'n', 6, 7, CursorShape::Normal},  {'h', 4, 6, CursorShape::Half},
  };
  for (const Case& c : cases) {
    SetCursorShape(c.letter);
    EXPECT_EQ(console.CursorStartLine(), c.start) << c.letter;
    EXPECT_EQ(console.CursorEndLine(), c.end) << c.letter;
    EXPECT_EQ(console.Shape(), c.shape) << c.letter;
  }
  for (char other : {'X', 'b', ' ', '\0'}) {
    SetCursorShape(other);
    EXPECT_EQ(console.CursorStartLine(), 4) << "any other letter changes nothing";
    EXPECT_EQ(console.Shape(), CursorShape::Half);
  }
}

TEST_F(CursorTest, ReadCursorGivesBackWhatWasSet) {
  console.Screen().SetCursor(12, 7);
  SetCursorLines(2, 5);
  CursorState saved = ReadCursor();
  EXPECT_EQ(saved.column, 12);
  EXPECT_EQ(saved.row, 7);
  HideCursor();
  EXPECT_EQ(console.Shape(), CursorShape::Hidden);
  EXPECT_EQ(ReadCursor().startLine, 14);
  EXPECT_EQ(ReadCursor().endLine, 0);
  // ReadCursor only reports; the caller restores the shape itself from the saved lines.
  SetCursorLines(saved.startLine, saved.endLine);
  EXPECT_EQ(console.CursorStartLine(), 2);
  EXPECT_EQ(console.CursorEndLine(), 5);
}

TEST_F(CursorTest, PlaceCursorIsRelativeToTheTextWindow) {
  PlaceCursor(40, 11);
  EXPECT_EQ(console.CursorColumn(), 40);
  EXPECT_EQ(console.CursorRow(), 11);
  Crt().SetWindow(2, 2, 79, 24);
  PlaceCursor(1, 1);
  EXPECT_EQ(console.CursorColumn(), 2);
  EXPECT_EQ(console.CursorRow(), 2);
  // Column 10 in a window starting at column 2 is screen column 2 + 10 - 1 = 11, and row 5 becomes
  // 6 in the same way.
  PlaceCursor(10, 5);
  EXPECT_EQ(console.CursorColumn(), 11);
  EXPECT_EQ(console.CursorRow(), 6);
  PlaceCursor(79, 5);  // column 80 of the screen is outside this window
  // Rows count from 1, so row 0 lies above the window and the cursor stays where the last valid
  // call put it.
  PlaceCursor(5, 0);
  EXPECT_EQ(console.CursorColumn(), 11) << "a place outside the window is ignored";
  EXPECT_EQ(console.CursorRow(), 6);
}

TEST_F(CursorTest, BeepIsA220HzToneOf200Ms) {
  // The key falls due at 50, in the middle of the tone. Beep runs the clock on to 200 without
  // reading it.
  console.Char('k', 50);
  Beep();
  ASSERT_EQ(console.Tones().size(), 1u);
  EXPECT_EQ(console.Tones()[0].hz, 220);
  EXPECT_EQ(console.Tones()[0].ms, 200);
  EXPECT_EQ(console.NowMs(), 200);
  EXPECT_EQ(console.PendingKeys(), 1u) << "a key typed during the tone is kept";
}

}  // namespace
}  // namespace oq::tui
