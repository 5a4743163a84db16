// The cell buffer: writes that stay inside it, change tracking for the
// presenter, the cursor's scan lines and looks, and the CP437 glyphs.
#include "platform/text_screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace oq::platform {
namespace {

TEST(TextScreenTest, StartsBlankAndIgnoresCellsOutsideIt) {
  TextScreen s;
  EXPECT_EQ(s.Get(1, 1), (ScreenCell{' ', 0x07}));
  // Cell indexes start at 0, so -1 and kScreenCells are the nearest ones outside.
  for (int index : {-1, kScreenCells, kScreenCells + 100}) s.SetCell(index, 'x', 0x4E);
  // Columns and rows start at 1. Each axis needs its own check: counted row by row, column 81 of
  // row 1 would be the index of column 1 of row 2.
  for (auto [c, r] : {std::pair{0, 1}, {81, 1}, {1, 0}, {1, 26}}) s.Put(c, r, 'x', 0x4E);
  // ASSERT stops at the first wrong cell instead of reporting every one.
  for (int i = 0; i < kScreenCells; ++i) ASSERT_EQ(s.CellAt(i), (ScreenCell{' ', 0x07})) << i;
  EXPECT_EQ(s.Get(81, 1), (ScreenCell{' ', 0x07}));
}

TEST(TextScreenTest, TracksWhatChangedSinceThePresenterLooked) {
  TextScreen s;
  EXPECT_TRUE(s.AnyDirty()) << "a new screen has everything to show";
  // Without this the new screen's own marks would hide what the following writes do.
  s.ClearDirty();
  s.Put(5, 1, ' ', 0x07);  // the same as before: nothing to push
  EXPECT_FALSE(s.AnyDirty());
  s.SetChar(7, 'q');
  s.SetAttr(9, 0x70);
  EXPECT_TRUE(s.AnyDirty());
  EXPECT_TRUE(s.Dirty(7));
  EXPECT_TRUE(s.Dirty(9));
  EXPECT_FALSE(s.Dirty(8));
  // Cell changes and cursor changes are tracked apart, so writing text alone does not mark the
  // cursor.
  EXPECT_FALSE(s.CursorDirty());
  s.SetCursor(1, 1);  // where it already is
  EXPECT_FALSE(s.CursorDirty());
  s.SetCursorLines(0, 7);
  EXPECT_TRUE(s.CursorDirty());
}

TEST(TextScreenTest, ScanLinesGiveTheLook) {
  struct Case {
    int start, end;
    CursorShape shape;
  };
  // A start line beyond the end line hides the cursor: 14-0, 5-4, and 0x20-7, where the start is
  // 32.
  const Case cases[] = {
      {6, 7, CursorShape::Normal}, {14, 0, CursorShape::Hidden}, {0, 7, CursorShape::Block},
      {4, 6, CursorShape::Half},   {7, 7, CursorShape::Normal},  {0x20, 7, CursorShape::Hidden},
      {1, 7, CursorShape::Block},  {3, 5, CursorShape::Half},    {5, 4, CursorShape::Hidden},
  };
  for (const Case& c : cases) EXPECT_EQ(ShapeFromLines(c.start, c.end), c.shape) << c.start << "-" << c.end;
  TextScreen s;
  s.SetShape(CursorShape::Half);
  EXPECT_EQ(s.CursorStartLine(), 4);
  EXPECT_EQ(s.CursorEndLine(), 6);
  s.SetCursorLines(2, 5);
  EXPECT_EQ(s.Shape(), CursorShape::Half);
  EXPECT_EQ(s.CursorStartLine(), 2) << "kept as given";
}

TEST(Cp437Test, GlyphsTheProgramDraws) {
  struct Case {
    uint8_t ch;
    const char* utf8;
  };
  const Case cases[] = {{0, " "},          {16, "\u25BA"}, {'A', "A"},      {127, "\u2302"},
                        {176, "\u2591"},   {178, "\u2593"}, {179, "\u2502"}, {196, "\u2500"},
                        {201, "\u2554"},   {205, "\u2550"}, {217, "\u2518"}, {219, "\u2588"},
                        {255, "\u00A0"},   {128, "\u00C7"}};
  for (const Case& c : cases) EXPECT_EQ(Utf8(Cp437ToUnicode(c.ch)), c.utf8) << int(c.ch);
  EXPECT_EQ(Cp437ToUtf8("\xC9\xCD\xBB"), "\u2554\u2550\u2557");
  // A code point above 0xFFFF takes four bytes, a length that none of the glyphs above needs.
  EXPECT_EQ(Utf8(0x1F600), "\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace oq::platform
