// The pop-up menu: geometry as a table, the drawn main-menu box cell for
// cell, and the key loop driven through the headless console.
#include "tui/menu.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/headless_console.h"
#include "tui/cursor.h"
#include "tui/keyboard.h"
#include "tui/screen_writer.h"
#include "tui/windows.h"

namespace oq::tui {
namespace {

using platform::HeadlessConsole;

// Starts from InitMenuRecord's defaults, so a test states just the fields it cares about. The
// count is taken from the texts given and must fit the record's items.
MenuRecord Items(std::initializer_list<const char*> texts) {
  MenuRecord m;
  InitMenuRecord(m);
  int i = 0;
  for (const char* t : texts) m.items[static_cast<std::size_t>(i++)] = t;
  m.itemCount = static_cast<int16_t>(i);
  return m;
}

// The texts are "Item 1", "Item 2" and so on: six characters up to 9 and seven from 10. The
// padding expected in the layout tests follows from that one extra character.
MenuRecord Numbered(int count) {
  MenuRecord m;
  InitMenuRecord(m);
  for (int i = 0; i < count; ++i) m.items[static_cast<std::size_t>(i)] = "Item " + std::to_string(i + 1);
  m.itemCount = static_cast<int16_t>(count);
  return m;
}

// The longest item, "Create Oquilane", has 15 characters and gets "F1 " in front, which makes
// items 18 wide. boxLeft 0 asks for a centred box, while boxTop 10 is taken as it stands.
MenuRecord MainMenuExample() {
  MenuRecord m = Items({"Create Oquilane", "Play Oquilane", "Announcement", "Quit"});
  m.title = "O Q U I L A N E";
  m.subtitle = "Version 1.0";
  m.itemsPerRow = 1;
  m.prefixStyle = 3;
  m.boxLeft = 0;
  m.boxTop = 10;
  m.boxStyle = 7;
  m.highlightFg = 15;
  m.highlightBg = 4;
  m.normalFg = 0;
  m.normalBg = 3;
  m.borderFg = 1;
  m.margin = 3;
  m.escEnds = 0;
  return m;
}

// With width 28 the left edge is (80 - 28) / 2 = 26. Texts start at 26 plus one frame column, a
// margin of 3 and one marker cell, so at 31. Rows run frame 10, title 11, subtitle 12, blank 13,
// items 14 to 17, blank 18 and frame 19.
TEST(MenuLayoutTest, MainMenuExample) {
  MenuLayout L = LayOutMenu(MainMenuExample());
  EXPECT_EQ(L.itemWidth, 18);
  EXPECT_EQ(L.width, 28);
  EXPECT_EQ(L.left, 26);
  EXPECT_EQ(L.right, 54);
  EXPECT_EQ(L.top, 10);
  EXPECT_EQ(L.bottom, 19);
  EXPECT_EQ(L.titleRow, 11);
  EXPECT_EQ(L.subtitleRow, 12);
  ASSERT_EQ(L.itemCount, 4);
  const char* texts[] = {"F1 Create Oquilane", "F2 Play Oquilane  ", "F3 Announcement   ",
                         "F4 Quit           "};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(L.items[i], texts[i]);
    EXPECT_EQ(L.places[i].column, 31);
    EXPECT_EQ(L.places[i].row, 14 + i);
  }
}

// Normalising, prefixing and dropping what the screen cannot hold.
TEST(MenuLayoutTest, PrefixStyles) {
  // The default style 1 labels items with one digit and so does for nine items. Ten change to
  // F-labels, padded so that the text after "F1  " lines up with the text after "F10 ".
  MenuLayout ten = LayOutMenu(Numbered(10));
  EXPECT_EQ(ten.prefixStyle, 3);
  EXPECT_EQ(ten.items[0], "F1  Item 1 ");
  EXPECT_EQ(ten.items[8], "F9  Item 9 ");
  EXPECT_EQ(ten.items[9], "F10 Item 10");

  // With more than ten items the labels become letters; they are one character wide, so the texts
  // need no extra gap.
  MenuLayout eleven = LayOutMenu(Numbered(11));
  EXPECT_EQ(eleven.prefixStyle, 2);
  EXPECT_EQ(eleven.items[0], "A Item 1 ");
  EXPECT_EQ(eleven.items[10], "K Item 11");

  // Asking for F-labels does not force them: they stop at F10, so twelve items get letters as
  // well.
  MenuRecord fkeys = Numbered(12);
  fkeys.prefixStyle = 3;
  EXPECT_EQ(LayOutMenu(fkeys).prefixStyle, 2);

  // A style number the layout does not know leaves the item without a label.
  MenuRecord odd = Numbered(3);
  odd.prefixStyle = 9;
  EXPECT_EQ(LayOutMenu(odd).items[0], "Item 1");

  // The limit of 40 characters counts the label too: "1 " takes two, which leaves 38 of the 45.
  MenuRecord longItem = Items({"x"});
  longItem.items[0] = std::string(45, 'y');
  EXPECT_EQ(LayOutMenu(longItem).items[0], "1 " + std::string(38, 'y'));

  // Thirty items are too many for letters, so the labels go. The style follows from the 30 items
  // asked for and not from the 19 that are kept, for which letters would have been enough. The box
  // ends at row 24 although its height is 25, because the last row belongs to the shadow.
  MenuRecord thirty = Numbered(30);
  thirty.title = "Title";
  thirty.boxStyle = 7;
  MenuLayout L = LayOutMenu(thirty);
  EXPECT_EQ(L.prefixStyle, 0);
  EXPECT_EQ(L.itemCount, 19);
  EXPECT_EQ(L.items[0], "Item 1 ");
  EXPECT_EQ(L.height, 25);
  EXPECT_EQ(L.top, 1);
  EXPECT_EQ(L.bottom, 24);
  EXPECT_EQ(L.places[18].row, 22);  // title, blank line, 19 items, blank line, frame
}

// The first table feeds six items of equal length through the fitting of columns; the second
// varies header and frame over four items; the grid at the end checks single places. A boxLeft or
// boxTop of 0 means centred, so a width of 63 gives left 17 / 2 = 8.
TEST(MenuLayoutTest, FittingAndPlacement) {
  struct Case {
    const char* what;
    int perRow, itemLength, margin, boxStyle, boxLeft, boxTop;
    int expPerRow, expWidth, expLeft, expRight, expTop, expBottom;
  };
  // The space for items is 80 less two margins and two more cells: 68 for margin 5 and 18 for
  // margin 30. Each item takes its width plus one cell, so three items of 25 need 78 and two need
  // 52. The box at column 70 would need 17 columns and is moved to 64.
  const Case cases[] = {
      // avail 68 with margin 5 and a bar: three columns of 25 do not fit, two do.
      {"fewer columns", 3, 25, 5, 5, 0, 0, 2, 10 + 2 * 26 + 1, 8, 71, 10, 15},
      // three columns of 24 fit once narrowed to 68 div 3 - 1 = 21.
      {"narrowed", 3, 24, 5, 5, 0, 0, 3, 10 + 3 * 22 + 1, 1, 78, 10, 14},
      // nothing fits: one column as wide as avail - 1.
      {"one column", 1, 40, 30, 5, 0, 0, 1, 60 + 18 + 1, 0, 79, 8, 16},
      // a box that would pass column 80 is pushed left.
      {"pushed left", 1, 10, 2, 1, 70, 3, 1, 4 + 11 + 2, 64, 80, 3, 10},
      // no frame: items start right after the margin, no frame rows.
      {"no frame", 1, 10, 2, 0, 5, 5, 1, 4 + 11, 5, 20, 5, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MenuRecord m = Numbered(6);
    for (int i = 0; i < 6; ++i) m.items[i] = std::string(static_cast<std::size_t>(c.itemLength), 'a' + i);
    // Without labels the item length is exactly the one in the table; a label would widen each
    // item and change which columns fit.
    m.prefixStyle = 0;
    m.itemsPerRow = static_cast<uint8_t>(c.perRow);
    m.margin = static_cast<uint8_t>(c.margin);
    m.boxStyle = static_cast<uint8_t>(c.boxStyle);
    m.boxLeft = static_cast<uint8_t>(c.boxLeft);
    m.boxTop = static_cast<uint8_t>(c.boxTop);
    MenuLayout L = LayOutMenu(m);
    EXPECT_EQ(L.itemsPerRow, c.expPerRow);
    EXPECT_EQ(L.width, c.expWidth);
    EXPECT_EQ(L.left, c.expLeft);
    EXPECT_EQ(L.right, c.expRight);
    EXPECT_EQ(L.top, c.expTop);
    EXPECT_EQ(L.bottom, c.expBottom);
    // Holds for cut and padded items alike. Drawing relies on it, since an item of another length
    // would leave old cells behind or run into its neighbour.
    for (const auto& item : L.items) EXPECT_EQ(static_cast<int>(item.size()), L.itemWidth);
  }

  // Header height, header rows and the first item's row for each header and
  // frame kind, in a box at row 5.
  struct HeaderCase {
    const char* what;
    const char *title, *subtitle;
    int boxStyle;
    int h, titleRow, subtitleRow, firstItemRow, bottom;
  };
  // The first item's row is the box's top, plus one for a frame line, plus the header height: 5 +
  // 1 + 3 = 9 for title and subtitle, and 5 + 0 + 0 = 5 with neither frame nor header. The single
  // and shadowed frames with a header also keep a blank row below the items, so the four items of
  // the first case end at 12 and the frame is at 14.
  const HeaderCase headers[] = {
      {"title and subtitle, shadowed frame", "T", "S", 7, 3, 6, 7, 9, 14},
      {"title only", "T", "", 1, 2, 6, 6, 8, 13},
      {"subtitle only: on the title's row", "", "S", 1, 2, 6, 6, 8, 13},
      {"no header", "", "", 1, 0, 6, 7, 6, 10},
      {"no header, no frame", "", "", 0, 0, 5, 6, 5, 8},
      {"bar with a title", "T", "", 5, 3, 6, 7, 9, 13},
      {"bar alone", "", "", 5, 1, 6, 7, 7, 11},
  };
  for (const HeaderCase& c : headers) {
    SCOPED_TRACE(c.what);
    // These four items stand one to a row, so the last is three rows below the first.
    MenuRecord m = Numbered(4);
    m.title = c.title;
    m.subtitle = c.subtitle;
    m.boxStyle = static_cast<uint8_t>(c.boxStyle);
    m.boxTop = 5;
    MenuLayout L = LayOutMenu(m);
    EXPECT_EQ(L.headerHeight, c.h);
    EXPECT_EQ(L.titleRow, c.titleRow);
    EXPECT_EQ(L.subtitleRow, c.subtitleRow);
    EXPECT_EQ(L.places[0].row, c.firstItemRow);
    EXPECT_EQ(L.places[3].row, c.firstItemRow + 3);
    EXPECT_EQ(L.bottom, c.bottom);
  }

  // The last menu column's place and the blank cell between menu columns.
  MenuRecord grid = Numbered(7);
  grid.prefixStyle = 0;
  grid.itemsPerRow = 3;
  grid.boxStyle = 0;
  grid.boxLeft = 1;
  grid.boxTop = 1;
  grid.margin = 1;
  MenuLayout L = LayOutMenu(grid);
  EXPECT_EQ(L.places[0].column, 3);
  EXPECT_EQ(L.places[5].column, 3 + 2 * 7);
  EXPECT_EQ(L.places[5].row, 2);
  EXPECT_EQ(L.places[6].row, 3);
}

// Runs the real key loop from a script queued in advance. The clock at_ and the mouse position
// carry on from one Script call to the next, so a test can queue a second script after a first
// menu has returned.
class MenuRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitKeysAndMouse();
    InitWindows();
  }

  // Each code becomes the event that GetKey turns into it, due one after
  // another so that mouse moves are judged against a fresh rest cell.
  void Script(const std::vector<uint8_t>& codes) {
    for (uint8_t code : codes) {
      at_ += 10;
      // Mouse codes are handled before the split at 128, or they would be sent as keys. The two
      // tables are indexed by the distance from kMouseUp, in the order up, down, left, right, and
      // thus need the codes to stay consecutive. A step of 2 rows or 3 columns is large enough to
      // count as a move.
      if (code >= kMouseUp && code <= kMouseRight) {
        static const int dx[] = {0, 0, -3, 3}, dy[] = {-2, 2, 0, 0};
        // The console takes absolute positions, so the steps are added up and the difference from
        // the last event is what the menu sees.
        mouseColumn_ += dx[code - kMouseUp];
        mouseRow_ += dy[code - kMouseUp];
        console_.MouseMove(mouseColumn_, mouseRow_, at_);
      } else if (code == kMouseRightButton || code == kMouseLeftButton) {
        console_.Click(code == kMouseLeftButton ? platform::kLeftButton : platform::kRightButton, at_);
        // Leaves a gap after the click, so that the next event is not due while the button is
        // still being handled.
        at_ += 300;
      } else if (code >= 128) {
        console_.Scan(static_cast<uint8_t>(code - 128), at_);
      } else {
        console_.Char(code, at_);
      }
    }
  }

  // The mouse must be present before InitKeysAndMouse runs again; the call in SetUp was made for a
  // console without one.
  void WithMouse() {
    console_.SetMousePresent(true);
    InitKeysAndMouse();
  }

  HeadlessConsole console_;
  int64_t at_ = 0;
  // Starts at the cell where the pointer rests, so the first scripted step is measured from there.
  int mouseColumn_ = 40, mouseRow_ = 13;
};

TEST_F(MenuRunTest, MainMenuDrawsCellForCell) {
  // Paint the screen so that every cell the menu does not own can be seen untouched.
  ClearArea(1, 1, 80, 25, 14, 1);
  for (int r = 1; r <= 25; ++r) ShowTextAt(1, r, 14, 1, std::string(80, 'x'));
  MenuRecord m = MainMenuExample();
  // The exit code starts at -1, so the 0 expected afterwards proves that RunMenu wrote it.
  int16_t item = 2, code = -1;
  Script({kKeyEnter});
  // The second argument 0 runs the menu without a window behind it, so the box stays on the screen
  // and can be examined after the return.
  RunMenu(m, 0, item, code);
  EXPECT_EQ(item, 2);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(m.items[0], "Create Oquilane");  // the caller's record is untouched

  const uint8_t frame = ColorAttr(1, 3), inside = ColorAttr(0, 3);
  EXPECT_EQ(console_.Bytes(26, 10, 29), "\xC9" + std::string(27, '\xCD') + "\xBB");
  EXPECT_EQ(console_.Bytes(26, 19, 29), "\xC8" + std::string(27, '\xCD') + "\xBC");
  for (int r = 11; r <= 18; ++r) {
    EXPECT_EQ(console_.CharAt(26, r), 0xBA);
    EXPECT_EQ(console_.CharAt(54, r), 0xBA);
    EXPECT_EQ(console_.AttrAt(54, r), frame);
  }
  EXPECT_EQ(console_.AttrAt(26, 10), frame);
  // The inside is 27 columns wide. A title of 15 leaves (27 - 15) / 2 = 6 blanks in front, so it
  // starts at column 33; the subtitle of 11 leaves 8 and starts at 35.
  EXPECT_EQ(console_.Bytes(27, 11, 27), "      O Q U I L A N E      ");
  EXPECT_EQ(console_.AttrAt(33, 11), ColorAttr(15, 3));
  EXPECT_EQ(console_.AttrAt(32, 11), inside);
  EXPECT_EQ(console_.Bytes(35, 12, 11), "Version 1.0");
  EXPECT_EQ(console_.Bytes(27, 13, 27), std::string(27, ' '));
  EXPECT_EQ(console_.Bytes(30, 14, 19), " F1 Create Oquilane");
  EXPECT_EQ(console_.Bytes(30, 15, 19), "\x10" "F2 Play Oquilane  ");
  // The literal is split after \x10 because a hex escape takes in as many hex digits as follow,
  // and the F and the 2 would become part of it.
  EXPECT_EQ(console_.Bytes(30, 16, 19), " F3 Announcement   ");
  EXPECT_EQ(console_.Bytes(30, 17, 19), " F4 Quit           ");
  // The marker cell has the border colour on the highlight background. The highlight then covers
  // the item's full 18 cells, columns 31 to 48 with the padding, and stops there.
  EXPECT_EQ(console_.AttrAt(30, 15), ColorAttr(1, 4));
  EXPECT_EQ(console_.AttrAt(31, 15), ColorAttr(15, 4));
  EXPECT_EQ(console_.AttrAt(48, 15), ColorAttr(15, 4));
  EXPECT_EQ(console_.AttrAt(49, 15), inside);
  EXPECT_EQ(console_.AttrAt(31, 14), inside);
  EXPECT_EQ(console_.AttrAt(30, 14), inside);
  EXPECT_EQ(console_.Bytes(27, 18, 27), std::string(27, ' '));
  EXPECT_EQ(console_.AttrAt(40, 18), inside);

  // Shadow: column 25 from row 11 to 20, row 20 from column 26 to 52.
  for (int r = 11; r <= 20; ++r) {
    EXPECT_EQ(console_.CharAt(25, r), ' ');
    EXPECT_EQ(console_.AttrAt(25, r), ColorAttr(0, 0));
  }
  // The shadow falls to the lower left. Its side strip starts one row below the box's top, and its
  // bottom row ends at column 52, two short of the right frame at 54, so the x cells from 53 on
  // must have survived.
  EXPECT_EQ(console_.Bytes(26, 20, 27), std::string(27, ' '));
  EXPECT_EQ(console_.AttrAt(52, 20), ColorAttr(0, 0));
  EXPECT_EQ(console_.Bytes(53, 20, 3), "xxx");
  EXPECT_EQ(console_.CharAt(25, 10), 'x');
  EXPECT_EQ(console_.CharAt(55, 11), 'x');
  EXPECT_EQ(console_.Bytes(25, 21, 31), std::string(31, 'x'));
}

TEST_F(MenuRunTest, BarStyleAndHotLetters) {
  MenuRecord m = Items({"Save", "Load", "Settings"});
  // Style 4 puts no label in front; the item's own first letter is the key that chooses it and is
  // what gets coloured.
  m.prefixStyle = 4;
  m.title = "File";
  m.boxLeft = 10;
  m.boxTop = 5;
  m.margin = 1;
  // h = title + blank + bar rule = 3; the bar's top line, then the title, then the rule.
  int16_t item = 1, code = -1;
  Script({kKeyEnter});
  RunMenu(m, 0, item, code);
  // The layout depends on the record alone and RunMenu leaves that unchanged, so computing it
  // again gives the places that were used for drawing.
  MenuLayout L = LayOutMenu(m);
  int width = L.right - L.left + 1;
  EXPECT_EQ(console_.Bytes(10, 5, width), std::string(static_cast<std::size_t>(width), '\xDF'));
  EXPECT_EQ(console_.Bytes(10, 7, width), std::string(static_cast<std::size_t>(width), '\xC4'));
  EXPECT_EQ(console_.AttrAt(10, 7), ColorAttr(12, 1));
  EXPECT_EQ(L.places[0].row, 9);
  // Unhighlighted items show their hot letter in the highlight colour.
  int col = L.places[1].column;
  EXPECT_EQ(console_.Bytes(col, 9 + 1, 4), "Load");
  EXPECT_EQ(console_.AttrAt(col, 10), ColorAttr(15, 1));
  EXPECT_EQ(console_.AttrAt(col + 1, 10), ColorAttr(7, 1));
  EXPECT_EQ(console_.AttrAt(col + 1, 9), ColorAttr(15, 4));  // highlighted: all one colour
}

// One run of the menu: start is the current item handed in, while item and exitCode are what must
// come back. An exit code of 0 means an item was chosen and 1 that the menu was left with Esc or
// the right button.
struct KeyCase {
  const char* what;
  MenuRecord menu;
  int16_t start;
  std::vector<uint8_t> keys;
  int16_t item;
  int16_t exitCode;
};

MenuRecord Columns(int perRow, int count) {
  MenuRecord m = Numbered(count);
  m.itemsPerRow = static_cast<uint8_t>(perRow);
  return m;
}

// Takes and returns the record by value, so one base menu can serve several cases without one
// changing another.
MenuRecord WithPrefix(MenuRecord m, int style) {
  m.prefixStyle = static_cast<uint8_t>(style);
  return m;
}

MenuRecord EscStays(MenuRecord m) {
  m.escEnds = 0;
  return m;
}

TEST_F(MenuRunTest, KeysMoveAndChoose) {
  // "Save" and "Settings" share their first letter. The search begins at the current item and goes
  // round, so s gives 3 from items 2 and 3, but 1 from items 1 and 4.
  MenuRecord hot = WithPrefix(Items({"Save", "Load", "Settings", "Quit"}), 4);
  MenuRecord thirty = Numbered(30);
  thirty.title = "T";
  thirty.boxStyle = 7;
  // In the 3 x 7 grid the rows are 1 2 3, 4 5 6 and 7. Down runs through a menu column and goes on
  // at the top of the next, in the order 1 4 7 2 5 3 6 and round again, so 7 leads to 2; Up goes
  // the other way, so 1 leads to 6. Left and Right count by one and wrap. A digit, letter or F-key
  // that fits an item chooses it at once, without Enter.
  const KeyCase cases[] = {
      {"enter keeps the start item", Numbered(4), 3, {kKeyEnter}, 3, 0},
      {"down wraps to the top", Numbered(4), 4, {kKeyDown, kKeyEnter}, 1, 0},
      {"up wraps to the bottom", Numbered(4), 1, {kKeyUp, kKeyEnter}, 4, 0},
      {"3x7 down from 7", Columns(3, 7), 7, {kKeyDown, kKeyEnter}, 2, 0},
      {"3x7 up from 1", Columns(3, 7), 1, {kKeyUp, kKeyEnter}, 6, 0},
      {"3x7 up from 3", Columns(3, 7), 3, {kKeyUp, kKeyEnter}, 5, 0},
      {"3x7 down down", Columns(3, 7), 1, {kKeyDown, kKeyDown, kKeyEnter}, 7, 0},
      {"left wraps", Columns(3, 7), 1, {kKeyLeft, kKeyEnter}, 7, 0},
      {"right and space wrap", Columns(3, 7), 6, {kKeyRight, kKeySpace, kKeyEnter}, 1, 0},
      {"home and end", Numbered(5), 3, {kKeyEnd, kKeyEnter}, 5, 0},
      {"home", Numbered(5), 3, {kKeyHome, kKeyEnter}, 1, 0},
      {"digit chooses", Numbered(5), 1, {'4'}, 4, 0},
      {"digit 0 and too high do nothing", Numbered(5), 2, {'0', '6', kKeyEnter}, 2, 0},
      {"digits ignored when lettered", WithPrefix(Numbered(5), 2), 1, {'3', 'c'}, 3, 0},
      {"letter past the count", WithPrefix(Numbered(5), 2), 1, {'F', kKeyEnter}, 1, 0},
      {"ten items: F10 chooses", Numbered(10), 1, {kKeyF10}, 10, 0},
      {"ten items: digit still chooses", Numbered(10), 1, {'9'}, 9, 0},
      {"F-key past the count", WithPrefix(Numbered(4), 3), 2, {kKeyF5, kKeyEnter}, 2, 0},
      {"F-keys only with F-labels", Numbered(4), 2, {kKeyF3, kKeyEnter}, 2, 0},
      {"eleven items: lower-case k", Numbered(11), 1, {'k'}, 11, 0},
      {"hot letter on the current item", hot, 3, {'s'}, 3, 0},
      {"hot letter from the first", hot, 1, {'S'}, 1, 0},
      {"hot letter after the current", hot, 2, {'s'}, 3, 0},
      {"hot letter wraps", hot, 4, {'s'}, 1, 0},
      {"no such hot letter", hot, 2, {'z', kKeyEnter}, 2, 0},
      {"esc ends", Numbered(4), 2, {kKeyEsc}, 2, 1},
      {"esc moves to the last item", EscStays(Numbered(4)), 2, {kKeyEsc, kKeyEnter}, 4, 0},
      {"dropped items are out of reach", thirty, 1, {kKeyEnd, kKeyEnter}, 19, 0},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    Script(c.keys);
    int16_t item = c.start, code = -1;
    RunMenu(c.menu, 0, item, code);
    EXPECT_EQ(item, c.item);
    EXPECT_EQ(code, c.exitCode);
    // A menu that returned too early would leave keys behind, and the next case would read them as
    // its own.
    EXPECT_TRUE(console_.ScriptEmpty());
  }
}

// Alt-2 chooses as F2 does where the items carry F-labels; a character typed
// with Alt-2's code (249) does nothing.
TEST_F(MenuRunTest, AltDigitChoosesAsItsFunctionKey) {
  // 121 + 128 is 249, so the character and the Alt-2 scan code have the same number and must be
  // told apart by how they arrive. If the character chose an item, the scan code would still be
  // waiting and the last check would fail.
  console_.Char(249);
  console_.Scan(121);
  int16_t item = 1, code = -1;
  RunMenu(WithPrefix(Numbered(4), 3), 0, item, code);
  EXPECT_EQ(item, 2);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(console_.ScriptEmpty());
}

TEST_F(MenuRunTest, MouseInOneMenuColumn) {
  WithMouse();
  struct Case {
    const char* what;
    int16_t start;
    std::vector<uint8_t> keys;
    int16_t item, exitCode;
  };
  // Unlike the arrow keys, the mouse does not wrap: moving up from item 1 or down from item 4
  // changes nothing. With one menu column, Left acts as Up, while Right has no effect.
  const Case cases[] = {
      {"left moves up", 3, {kMouseLeft, kMouseLeftButton}, 2, 0},
      {"left stops at the top", 1, {kMouseLeft, kKeyEnter}, 1, 0},
      {"right does nothing", 3, {kMouseRight, kKeyEnter}, 3, 0},
      {"down without wrap", 4, {kMouseDown, kKeyEnter}, 4, 0},
      {"down and up", 2, {kMouseDown, kMouseDown, kMouseUp, kKeyEnter}, 3, 0},
      {"up stops at the top", 1, {kMouseUp, kKeyEnter}, 1, 0},
      {"right button ends", 3, {kMouseRightButton}, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Script(c.keys);
    int16_t item = c.start, code = -1;
    RunMenu(Numbered(4), 0, item, code);
    EXPECT_EQ(item, c.item);
    EXPECT_EQ(code, c.exitCode);
    EXPECT_EQ(mouseXThreshold, 2);
  }
}

TEST_F(MenuRunTest, MouseAcrossMenuColumns) {
  WithMouse();
  // 3 x 7: mouse moves never wrap past a menu column's edge.
  Script({kMouseRight, kMouseRight, kMouseRight, kKeyEnter});
  int16_t item = 1, code = -1;
  RunMenu(Columns(3, 7), 0, item, code);
  EXPECT_EQ(item, 3);
  Script({kMouseLeft, kMouseLeft, kMouseLeft, kMouseDown, kMouseDown, kKeyEnter});
  item = 6;
  RunMenu(Columns(3, 7), 0, item, code);
  EXPECT_EQ(item, 7);
}

// The main menu's items sit on rows 14-17, markers in column 30 and texts
// in columns 31-48, inside a box of columns 26-54 and rows 10-19.
TEST_F(MenuRunTest, ClickOnAnItemChoosesIt) {
  WithMouse();
  struct Case {
    const char* what;
    int16_t start;
    int column, row;
    int16_t item;
  };
  // The item is the row minus 13, and the cells that count are the marker in column 30 and the
  // text in 31 to 48. A click elsewhere, even outside the box, still ends the menu, with the start
  // item as the choice.
  const Case cases[] = {
      {"an item's text", 1, 35, 16, 3},
      {"its marker cell", 1, 30, 17, 4},
      {"its last cell", 1, 48, 15, 2},
      {"the highlighted item", 2, 40, 15, 2},
      {"just right of the text", 1, 49, 15, 1},
      {"the title", 3, 40, 11, 3},
      {"the frame", 3, 26, 14, 3},
      {"outside the box", 2, 5, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MenuRecord m = MainMenuExample();
    int16_t hookSaw = 0;
    // The hook gets the current item before the button is acted on, so the value it saves tells
    // whether the click had already moved the highlight.
    m.keyHook = [&](uint8_t&, int16_t current, int16_t&) { hookSaw = current; };
    console_.ClickAt(c.column, c.row, at_ += 500);
    int16_t item = c.start, code = -1;
    RunMenu(m, 0, item, code);
    EXPECT_EQ(item, c.item);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(hookSaw, c.item) << "the highlight moves before the button acts";
    // Checking the four marker cells also shows that the old item was redrawn without its marker
    // when the highlight moved.
    for (int row = 14; row <= 17; ++row)
      EXPECT_EQ(console_.CharAt(30, row), row == 13 + c.item ? 0x10 : ' ') << "marker on row " << row;
  }
}

TEST_F(MenuRunTest, ClickAcrossMenuColumns) {
  WithMouse();
  const MenuLayout L = LayOutMenu(Columns(3, 7));
  const MenuItemPlace fifth = L.places[4];
  console_.ClickAt(fifth.column + 2, fifth.row, 10);
  int16_t item = 1, code = -1;
  RunMenu(Columns(3, 7), 0, item, code);
  EXPECT_EQ(item, 5);
  // The cell between two items is the right-hand one's marker cell.
  console_.ClickAt(fifth.column - 1, fifth.row, 1000);
  item = 1;
  RunMenu(Columns(3, 7), 0, item, code);
  EXPECT_EQ(item, 5);
}

TEST_F(MenuRunTest, KeyHookSeesEveryKeyAndCanFinish) {
  MenuRecord m = Numbered(4);
  std::vector<std::pair<uint8_t, int16_t>> seen;
  bool hiddenDuringLoop = true;
  // The hook runs before the menu acts on a key and may change it. Turning y into Down moves the
  // item from 1 to 2, which is why x is then seen with item 2. Setting the key to 0 and the result
  // to 7 ends the loop with 7 as the exit code.
  m.keyHook = [&](uint8_t& key, int16_t current, int16_t& result) {
    seen.push_back({key, current});
    hiddenDuringLoop = hiddenDuringLoop && console_.Screen().Shape() == platform::CursorShape::Hidden;
    if (key == 'x') {
      key = 0;
      result = 7;
    }
    if (key == 'y') key = kKeyDown;  // the hook may turn one key into another
  };
  // The shape is changed from the normal one so that the check at the end can tell a restored
  // cursor from one simply set to normal.
  SetCursorShape('H');
  mouseXThreshold = 3;
  Script({'y', 'x'});
  int16_t item = 1, code = -1;
  RunMenu(m, 0, item, code);
  EXPECT_EQ(item, 2);
  EXPECT_EQ(code, 7);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], (std::pair<uint8_t, int16_t>{'y', 1}));
  EXPECT_EQ(seen[1], (std::pair<uint8_t, int16_t>{'x', 2}));
  EXPECT_TRUE(hiddenDuringLoop);
  EXPECT_EQ(console_.Screen().Shape(), platform::CursorShape::Half);
  // The threshold set to 3 above is not put back: RunMenu leaves it at 2, unlike the cursor shape.
  EXPECT_EQ(mouseXThreshold, 2);
}

TEST_F(MenuRunTest, WindowedMenuPutsTheScreenBack) {
  // Each row has its own letter, from b to z, and its own pair of colours, so a row restored in
  // the wrong place would show.
  for (int r = 1; r <= 25; ++r) ShowTextAt(1, r, r % 16, r % 8, std::string(80, static_cast<char>('a' + r)));
  std::string before = console_.Dump();
  std::vector<uint8_t> attrs;
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) attrs.push_back(console_.AttrAt(c, r));
  MenuRecord m = MainMenuExample();
  bool drawn = false;
  // With a window the box is gone again by the time RunMenu returns, so the hook is the place
  // where the drawn frame can be seen. Without this check a menu that drew nothing would pass as
  // well.
  m.keyHook = [&](uint8_t&, int16_t, int16_t&) { drawn = console_.CharAt(26, 10) == 0xC9; };
  Script({kKeyDown, kKeyEnter});
  int16_t item = 1, code = -1;
  RunMenu(m, 1, item, code);
  EXPECT_TRUE(drawn);
  EXPECT_EQ(item, 2);
  EXPECT_EQ(console_.Dump(), before);
  std::size_t i = 0;
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(console_.AttrAt(c, r), attrs[i++]) << c << "," << r;
  EXPECT_EQ(OpenWindowCount(), 0);
}

TEST_F(MenuRunTest, CurrentItemOutsideTheMenuIsHarmless) {
  Script({kKeyEnter});
  // Enter with a current item that is not in the menu hands the number back unchanged. A hot
  // letter must find its item from such a start too: s from -5 gives item 1, the first match.
  int16_t item = 40, code = -1;
  RunMenu(Numbered(3), 0, item, code);
  EXPECT_EQ(item, 40);
  Script({'s'});
  item = -5;
  RunMenu(WithPrefix(Items({"Save", "Stop"}), 4), 0, item, code);
  EXPECT_EQ(item, 1);
}

TEST(MenuRecordTest, Defaults) {
  platform::HeadlessConsole console;
  MenuRecord m;
  // The fields are filled with other values first, so the checks prove that InitMenuRecord
  // overwrites an old record and does not merely rely on a new one being empty.
  m.title = "x";
  m.items[0] = "y";
  m.itemCount = 3;
  m.keyHook = nullptr;
  InitMenuRecord(m);
  EXPECT_TRUE(m.title.empty());
  EXPECT_TRUE(m.items[0].empty());
  EXPECT_EQ(m.itemCount, 0);
  EXPECT_EQ(m.prefixStyle, 1);
  EXPECT_EQ(m.boxStyle, 5);
  EXPECT_EQ(m.margin, 5);
  EXPECT_EQ(m.escEnds, 1);
  EXPECT_EQ((std::vector<int>{m.highlightFg, m.highlightBg, m.normalFg, m.normalBg, m.borderFg}),
            (std::vector<int>{15, 4, 7, 1, 12}));
  // The default hook has to be callable and not empty, and must leave the key as it was, or a menu
  // without a hook of its own would lose its input.
  ASSERT_TRUE(m.keyHook);
  uint8_t key = 'a';
  int16_t result = 0;
  m.keyHook(key, 1, result);
  EXPECT_EQ(key, 'a');
}

}  // namespace
}  // namespace oq::tui
