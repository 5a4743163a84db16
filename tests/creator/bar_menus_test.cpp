// The creator's bar menus: what each key does to the selection, and what a
// menu and a move leave on rows 24 and 25.
#include "creator/bar_menus.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "creator_fixture.h"
#include "tui/cursor.h"

namespace oq::creator {
namespace {

using testing::CreatorTest;

// Item numbers count from 1: start is where the highlight begins and chosen is what the menu must
// leave in the selection, so item n is menu->items[n - 1].
struct BarCase {
  const char* name;
  const BarMenu* menu;
  int16_t start;
  std::vector<uint8_t> keys;  // the last one must end the menu
  int16_t chosen;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name when a test fails,
// instead of the bytes of the struct.
void PrintTo(const BarCase& c, std::ostream* os) { *os << c.name; }

class BarMenuKeysTest : public CreatorTest, public ::testing::WithParamInterface<BarCase> {};

// Nothing is typed on a bar menu: no cursor shows while it waits, and the
// one a field left is back after it.
TEST_P(BarMenuKeysTest, EndsWithTheChosenItem) {
  const BarCase& c = GetParam();
  for (uint8_t k : c.keys) Key(k);
  tui::SetCursorShape('N');
  int16_t selection = c.start;
  RunBarMenu(*c.menu, selection);
  EXPECT_EQ(selection, c.chosen);
  EXPECT_TRUE(console.ScriptEmpty()) << "the menu ended before its last key";
  ASSERT_FALSE(console.shots.empty());
  for (const auto& shot : console.shots) EXPECT_EQ(shot.screen.Shape(), platform::CursorShape::Hidden) << shot.at;
  EXPECT_EQ(console.Shape(), platform::CursorShape::Normal);
}

const uint8_t kLeft = tui::kKeyLeft, kRight = tui::kKeyRight;
// Both ends wrap: on SaveMenu, Right from 1 gives 2 and Right again gives 1, while Left from 1 on
// ViewMenu gives 3. GoogleTest builds test names from the case names, so these hold letters only.
INSTANTIATE_TEST_SUITE_P(
    Keys, BarMenuKeysTest,
    ::testing::Values(
        BarCase{"QuitByItsLetterWithoutEnter", &ListMenu, 1, {'Q'}, 3},
        BarCase{"LowerCaseLetter", &ListMenu, 1, {'v'}, 2},
        BarCase{"AbandonByItsLetter", &SaveMenu, 1, {'A'}, 2},
        BarCase{"RightTwiceWrapsToSave", &SaveMenu, 1, {kRight, kRight, testing::kEnter}, 1},
        BarCase{"RightOnceIsAbandon", &SaveMenu, 1, {kRight, testing::kEnter}, 2},
        BarCase{"LeftFromTheFirstWraps", &ViewMenu, 1, {kLeft, testing::kEnter}, 3},
        BarCase{"EnterKeepsTheStart", &ViewMenu, 2, {testing::kEnter}, 2},
        BarCase{"DeleteByItsLetter", &ViewMenu, 1, {'d'}, 2},
        BarCase{"KeysThatDoNothing",
                &ListMenu,
                2,
                {'X', 'z', testing::kEsc, tui::kKeyF1, testing::kF10, tui::kKeyUp, tui::kKeyDown, ' ', '1',
                 testing::kEnter},
                2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BarMenuKeysTest, MouseCodesDoNothing) {
  // The mouse reads as a joystick; its codes reach the menu like keys.
  console.SetMousePresent(true);
  tui::InitKeysAndMouse();
  // These times are given outright and do not move at_. With a start of 1, only the V at 1200 can
  // leave 2.
  console.MouseMove(60, 13, 10);
  console.Click(platform::kLeftButton, 300);
  console.Click(platform::kRightButton, 700);
  console.Char('V', 1200);
  int16_t selection = 1;
  RunBarMenu(ListMenu, selection);
  EXPECT_EQ(selection, 2);
}

// An item is drawn as a space, its text and a space: " View " covers
// columns 36-41 of row 24. A click anywhere else does nothing, as the
// joystick's button does, so Enter must still end the menu there.
TEST_F(BarMenuKeysTest, ClickOnAnItemChoosesIt) {
  console.SetMousePresent(true);
  tui::InitKeysAndMouse();
  struct {
    const char* what;
    const BarMenu* menu;
    int16_t start;
    int column, row;
    int16_t chosen;
    bool endsTheMenu;
  } cases[] = {
      {"an item's text", &ListMenu, 1, 38, 24, 2, true},
      {"its leading space", &ListMenu, 1, 36, 24, 2, true},
      {"its trailing space", &ListMenu, 1, 61, 24, 3, true},
      {"the highlighted item", &SaveMenu, 2, 50, 24, 2, true},
      {"beside an item", &ListMenu, 1, 42, 24, 1, false},
      {"the hint under an item", &ViewMenu, 2, 38, 25, 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one console and one clock, so each click is placed a second after the last
    // scripted input. The Enter of a case that needs one follows 10 ms after its click.
    at_ += 1000;
    console.ClickAt(c.column, c.row, at_);
    if (!c.endsTheMenu) Key(testing::kEnter);
    int16_t selection = c.start;
    RunBarMenu(*c.menu, selection);
    EXPECT_EQ(selection, c.chosen);
    EXPECT_TRUE(console.ScriptEmpty());
    const BarMenuItem& item = c.menu->items[c.chosen - 1];
    EXPECT_EQ(console.AttrAt(item.column + 1, 24), 0x4F) << "the chosen item is highlighted";
  }
}

TEST_F(BarMenuKeysTest, DrawsItemsHighlightAndHint) {
  int16_t selection = 2;
  // False is the wanted result: the menu has drawn itself and waits for a key, and the screen
  // stays as it was then.
  EXPECT_FALSE(RunUntilIdle([&] { RunBarMenu(ListMenu, selection); }));
  const uint8_t kNormal = 0x0F, kHighlight = 0x4F;
  EXPECT_EQ(Text(16, 24, 5), " Add ");
  EXPECT_EQ(Attrs(16, 24, 5), Attr(kNormal, 5));
  EXPECT_EQ(Text(36, 24, 6), " View ");
  EXPECT_EQ(Attrs(36, 24, 6), Attr(kHighlight, 6));
  EXPECT_EQ(Text(56, 24, 6), " Quit ");
  EXPECT_EQ(Attrs(1, 24, 15), Attr(kNormal, 15));
  EXPECT_EQ(Text(1, 25, 80),
            std::string(" Press <ENTER> to view an Acrostic. Arrow keys to move") + std::string(26, ' '));
  EXPECT_EQ(Attrs(1, 25, 80), Attr(kNormal, 80));

  // The selection is still 2, so one Right reaches Quit in columns 56-61. Its hint has 42
  // characters against 54 before; the 38 blanks show that the rest of the longer hint was cleared.
  Key(kRight);
  EXPECT_FALSE(RunUntilIdle([&] { RunBarMenu(ListMenu, selection); }));
  EXPECT_EQ(Attrs(36, 24, 6), Attr(kNormal, 6));
  EXPECT_EQ(Attrs(56, 24, 6), Attr(kHighlight, 6));
  EXPECT_EQ(Text(1, 25, 80), std::string(" Press <ENTER> to Quit. Arrow keys to move") + std::string(38, ' '));
}

}  // namespace
}  // namespace oq::creator
