// The field editor: a table of (text, keys, lock, counter) against the text,
// counter, key variable and cursor it leaves, then what it draws: the counter
// line, the cursor shapes of insert mode, the F10 pass-through.
#include "tui/line_editor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/headless/headless_console.h"
#include "platform/text_output.h"
#include "tui/keyboard.h"
#include "tui/screen_writer.h"

namespace oq::tui {
namespace {

using platform::CursorShape;
using platform::Crt;
using platform::HeadlessConsole;

constexpr int kColumn = 10;
constexpr int kRow = 5;

// Key codes as the keyboard produces them: extended codes as scan + 128.
void Script(HeadlessConsole& console, const std::vector<int>& codes) {
  for (int code : codes) {
    if (code < 128)
      console.Char(static_cast<uint8_t>(code));
    else
      console.Scan(static_cast<uint8_t>(code - 128));
  }
}

struct EditCase {
  const char* name;
  std::string text;
  std::vector<int> keys;
  bool locked;
  int16_t counter;
  uint8_t keyIn;
  std::string wantText;
  int16_t wantCounter;
  uint8_t wantKey;
  int wantPosition;  // cursor position in the field, from 1
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class EditLineTest : public ::testing::TestWithParam<EditCase> {
 protected:
  void SetUp() override {
    Crt().Reset();
    InitKeysAndMouse();
  }
  HeadlessConsole console;
};

TEST_P(EditLineTest, Edits) {
  const EditCase& c = GetParam();
  Script(console, c.keys);
  std::string text = c.text;
  uint8_t key = c.keyIn;
  int16_t counter = c.counter;
  EditLine(text, kColumn, kRow, key, counter, c.locked);
  EXPECT_EQ(text, c.wantText);
  EXPECT_EQ(counter, c.wantCounter);
  EXPECT_EQ(key, c.wantKey);
  EXPECT_EQ(console.Screen().CursorColumn(), kColumn + c.wantPosition - 1);
  EXPECT_EQ(console.Screen().CursorRow(), kRow);
  EXPECT_EQ(console.Screen().Shape(), CursorShape::Normal);
  EXPECT_TRUE(console.ScriptEmpty()) << "returned before the last key";
  // The screen shows the text as left (Esc empties it without redrawing).
  if (c.wantKey != kKeyEsc) {
    EXPECT_EQ(console.Bytes(kColumn, kRow, static_cast<int>(text.size())), text);
  }
}

const int kBs = kKeyBackspace, kEnt = kKeyEnter;

INSTANTIATE_TEST_SUITE_P(
    Cases, EditLineTest,
    ::testing::Values(
        // name, text, keys, locked, counter, key in -> text, counter, key out, position
        EditCase{"WidthOneRightAndRetype", "X", {kKeyRight, 'a', 'b', kEnt}, false, -1, 0, "b", 498, 0, 1},
        EditCase{"EscEmpties", "HELLO", {'Z', kKeyEsc}, false, -1, 0, "", 499, 27, 2},
        EditCase{"EnterKeepsKey", "AB", {kEnt}, false, 5, 42, "AB", 5, 42, 1},
        EditCase{"UpKeepsKey", "AB", {kKeyRight, kKeyUp}, false, 5, 7, "AB", 5, 7, 2},
        EditCase{"DownKeepsKey", "AB", {kKeyDown}, false, 5, 13, "AB", 5, 13, 1},
        EditCase{"PgUpKeepsKey", "AB", {kKeyPgUp}, false, 5, 0, "AB", 5, 0, 1},
        EditCase{"PgDnKeepsKey", "AB", {kKeyPgDn}, false, 5, 27, "AB", 5, 27, 1},
        EditCase{"F10SetsKey", "AB", {'x', kKeyF10}, false, 5, 0, "xB", 4, 196, 2},
        EditCase{"CounterOneThenNothing", "     ", {'A', 'B', kEnt}, false, 1, 0, "A    ", 0, 0, 2},
        EditCase{"NoSpacesAtZero", "     ", {'A', ' ', 'B', kEnt}, false, 1, 0, "A    ", 0, 0, 2},
        EditCase{"BackspaceFreesALetter", "     ", {'A', 'B', kBs, 'C', kEnt}, false, 1, 0, "C    ", 0, 0, 2},
        EditCase{"LockedIgnoresCursorKeys", "ABCDE",
                 {kKeyRight, kKeyLeft, kKeyHome, kKeyIns, kKeyDel, 'x', 'y', kKeyLeft, kKeyDel, 'z', kEnt},
                 true, 10, 0, "xyzDE", 7, 0, 4},
        EditCase{"LockedBackspaceAndEnd", "ABC  ", {kKeyEnd, kBs, kEnt}, true, 10, 0, "AB   ", 11, 0, 3},
        EditCase{"EndOnBlankField", "     ", {kKeyRight, kKeyRight, kKeyEnd, kEnt}, false, 10, 0, "     ", 10, 0, 1},
        EditCase{"EndOnFullField", "ABCDE", {kKeyEnd, kEnt}, false, 10, 0, "ABCDE", 10, 0, 5},
        EditCase{"EndAfterLastCharacter", "AB D ", {kKeyEnd, kEnt}, false, 10, 0, "AB D ", 10, 0, 5},
        EditCase{"InsertOnFullFieldPushesLastOut", "ABCDE", {kKeyIns, 'x', kEnt}, false, 10, 0, "xABCD", 9, 0, 2},
        EditCase{"InsertInTheMiddle", "AB   ", {kKeyRight, kKeyIns, 'x', 'y', kEnt}, false, 10, 0, "AxyB ", 8, 0, 4},
        EditCase{"InsertOffAgainOverwrites", "AB   ", {kKeyIns, kKeyIns, 'x', kEnt}, false, 10, 0, "xB   ", 9, 0, 2},
        EditCase{"OverwriteCountsAgain", "ABCDE", {'v', 'w', kEnt}, false, 10, 0, "vwCDE", 8, 0, 3},
        EditCase{"LastCellCountsEveryKeystroke", "   ", {'a', 'b', 'c', 'd', 'e', 'f', kEnt}, false, 5, 0, "abe", 0, 0, 3},
        // Locked, the one cell a letter could be typed over is refused, so the
        // counter keeps to the letters in the field.
        EditCase{"LockedRefusesTheTakenLastCell", "   ", {'a', 'b', 'c', 'd', ' ', kEnt}, true, 5, 0, "abc", 2, 0, 3},
        EditCase{"SpacesDoNotCount", "ABC", {' ', ' ', kEnt}, false, 3, 0, "  C", 3, 0, 3},
        EditCase{"DelAtCursor", "ABCDE", {kKeyRight, kKeyDel, kEnt}, false, 10, 0, "ACDE ", 11, 0, 2},
        EditCase{"DelOnSpaceDoesNotCount", "A CDE", {kKeyRight, kKeyDel, kEnt}, false, 10, 0, "ACDE ", 10, 0, 2},
        EditCase{"BackspaceAtFirstDeletesUnderCursor", "ABC", {kBs, kEnt}, false, 10, 0, "BC ", 11, 0, 1},
        // On a full field End stays on the last cell, so Backspace takes the one before it.
        EditCase{"CtrlBackspaceLikeBackspace", "ABC", {kKeyEnd, kKeyDelChar, kEnt}, false, 10, 0, "AC ", 11, 0, 2},
        EditCase{"CursorStaysInTheField", "ABC", {kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyLeft, kKeyLeft,
                                                  kKeyLeft, kKeyLeft, kKeyRight, kEnt},
                 false, 10, 0, "ABC", 10, 0, 2},
        EditCase{"HomeGoesToFirst", "ABC", {kKeyEnd, kKeyHome, kEnt}, false, 10, 0, "ABC", 10, 0, 1},
        EditCase{"AcceptedPunctuation", "        ", {'!', '\'', '-', '.', '?', 'z', kEnt}, false, 10, 0, "!'-.?z  ", 4, 0, 7},
        EditCase{"OtherCharactersIgnored", "    ", {'1', '@', ',', '"', '[', '{', '~', kKeyTab, 0x80 + 59, 'q', kEnt},
                 false, 10, 0, "q   ", 9, 0, 2},
        EditCase{"ZeroCounterTypesNothing", "AB", {'x', ' ', kEnt}, false, 0, 0, "AB", 0, 0, 1},
        EditCase{"NegativeCounterTypesNothing", "AB", {'x', kBs, kEnt}, false, -5, 0, "B ", -4, 0, 1},
        EditCase{"EmptyField", "", {'x', kKeyEnd, kKeyDel, kBs, kKeyRight, kEnt}, false, 10, 0, "", 10, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

class EditLineScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Crt().Reset();
    InitKeysAndMouse();
  }
  void TearDown() override { keyProc = [](uint8_t&) {}; }
  HeadlessConsole console;
};

TEST_F(EditLineScreenTest, F10OnEntryReturnsAtOnce) {
  std::string text = "ABC";
  uint8_t key = kKeyF10;
  int16_t counter = 5;
  console.Char('x');
  EditLine(text, kColumn, kRow, key, counter, false);
  EXPECT_EQ(text, "ABC");
  EXPECT_EQ(key, kKeyF10);
  EXPECT_EQ(counter, 5);
  EXPECT_EQ(console.Bytes(kColumn, kRow, 3), "   ");
  EXPECT_EQ(console.Bytes(kColumn, kRow - 1, 15), std::string(15, ' '));
  EXPECT_EQ(console.PendingKeys() + (console.ScriptEmpty() ? 0 : 1), 1u);  // the key is not read
}

TEST_F(EditLineScreenTest, DrawsInTheTextColoursBeforeTheFirstKey) {
  Crt().SetAttr(0x4F);
  std::string text = "HELLO";
  uint8_t key = 0;
  int16_t counter = 100;
  std::string seen;
  keyProc = [&](uint8_t&) { seen = console.Bytes(kColumn, kRow, 5); };
  console.Char(kKeyEnter);
  EditLine(text, kColumn, kRow, key, counter, false);
  EXPECT_EQ(seen, "HELLO");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(console.AttrAt(kColumn + i, kRow), 0x4F);
  EXPECT_EQ(console.AttrAt(kColumn + 5, kRow), 0x07);  // nothing past the field
  EXPECT_EQ(console.CharAt(kColumn, kRow - 1), ' ');  // 100 letters: no counter line
}

TEST_F(EditLineScreenTest, CounterLineBelowThirty) {
  std::string text = "     ";
  uint8_t key = 0;
  int16_t counter = 30;
  std::vector<std::string> lines;
  keyProc = [&](uint8_t&) { lines.push_back(console.Bytes(kColumn, kRow - 1, 23)); };
  Script(console, {'A', 'B', kKeyEnter});
  EditLine(text, kColumn, kRow, key, counter, false);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], std::string(23, ' '));  // 30: not shown
  EXPECT_EQ(lines[1], "Letters left = 29" + std::string(6, ' '));
  EXPECT_EQ(lines[2], "Letters left = 28" + std::string(6, ' '));
  EXPECT_EQ(console.AttrAt(kColumn, kRow - 1), 0x1E);
  EXPECT_EQ(console.AttrAt(kColumn + 22, kRow - 1), 0x11);
}

TEST_F(EditLineScreenTest, ShowLettersLeft) {
  struct {
    int n;
    const char* line;
  } cases[] = {{5, "Letters left =  5    "}, {0, "Letters left =  0    "},
               {29, "Letters left = 29    "}, {-3, "Letters left = -3    "},
               {500, "Letters left = 500   "}};
  for (const auto& c : cases) {
    ShowTextAt(1, 3, 7, 0, std::string(40, '#'));
    ShowLettersLeft(2, 3, c.n);
    EXPECT_EQ(console.Bytes(2, 3, 21), c.line) << c.n;
    EXPECT_EQ(console.Bytes(23, 3, 2), "  ") << c.n;
    EXPECT_EQ(console.Bytes(25, 3, 1), "#") << c.n;  // 23 cells, no more
    EXPECT_EQ(console.CharAt(1, 3), '#');
  }
  // A field on the top row has no row above it for the counter.
  std::string text = "AB";
  uint8_t key = 0;
  int16_t counter = 3;
  console.Char(kKeyEnter);
  EditLine(text, 5, 1, key, counter, false);
  EXPECT_EQ(console.Bytes(5, 1, 2), "AB");
}

TEST_F(EditLineScreenTest, InsertModeShowsTheFullBlock) {
  std::string text = "ABC";
  uint8_t key = 0;
  int16_t counter = 10;
  std::vector<CursorShape> shapes;
  keyProc = [&](uint8_t&) { shapes.push_back(console.Screen().Shape()); };
  Script(console, {kKeyIns, kKeyIns, kKeyIns, kKeyEnter});
  EditLine(text, kColumn, kRow, key, counter, false);
  EXPECT_EQ(shapes, (std::vector<CursorShape>{CursorShape::Normal, CursorShape::Block,
                                               CursorShape::Normal, CursorShape::Block}));
  EXPECT_EQ(console.Screen().Shape(), CursorShape::Normal);
}

// Alt-0 accepts the field as F10 does, for terminals that keep F10 for their
// menu bar; a typed c cedilla, Alt-0's code as a character, is not a key of
// the field, and Alt-1 (F1) is nothing here.
TEST(EditLineAltDigitsTest, AltZeroAcceptsAsF10) {
  HeadlessConsole console;
  Crt().Reset();
  InitKeysAndMouse();
  console.Char('x');
  console.Char(135);
  console.Scan(120);
  console.Scan(129);
  std::string text = "AB";
  uint8_t key = 0;
  int16_t counter = -1;
  EditLine(text, kColumn, kRow, key, counter, false);
  EXPECT_EQ(text, "xB");
  EXPECT_EQ(key, kKeyF10);
  EXPECT_EQ(counter, 499);
  EXPECT_TRUE(console.ScriptEmpty());
}

}  // namespace
}  // namespace oq::tui
