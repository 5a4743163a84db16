// The creator's bar menus: what each key does to the selection, and what a
// menu and a move leave on rows 24 and 25.
#include "creator/bar_menus.h"

#include <gtest/gtest.h>

#include <vector>

#include "creator_fixture.h"

namespace oq::creator {
namespace {

using testing::CreatorTest;

struct BarCase {
  const char* name;
  const BarMenu* menu;
  int16_t start;
  std::vector<uint8_t> keys;  // the last one must end the menu
  int16_t chosen;
};

class BarMenuKeysTest : public CreatorTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(BarMenuKeysTest, EndsWithTheChosenItem) {
  const BarCase& c = GetParam();
  for (uint8_t k : c.keys) Key(k);
  int16_t selection = c.start;
  RunBarMenu(*c.menu, selection);
  EXPECT_EQ(selection, c.chosen);
  EXPECT_TRUE(console.ScriptEmpty()) << "the menu ended before its last key";
}

const uint8_t kLeft = tui::kKeyLeft, kRight = tui::kKeyRight;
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
  console.MouseMove(60, 13, 10);
  console.Click(platform::kLeftButton, 300);
  console.Click(platform::kRightButton, 700);
  console.Char('V', 1200);
  int16_t selection = 1;
  RunBarMenu(ListMenu, selection);
  EXPECT_EQ(selection, 2);
}

TEST_F(BarMenuKeysTest, DrawsItemsHighlightAndHint) {
  int16_t selection = 2;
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

  Key(kRight);
  EXPECT_FALSE(RunUntilIdle([&] { RunBarMenu(ListMenu, selection); }));
  EXPECT_EQ(Attrs(36, 24, 6), Attr(kNormal, 6));
  EXPECT_EQ(Attrs(56, 24, 6), Attr(kHighlight, 6));
  EXPECT_EQ(Text(1, 25, 80), std::string(" Press <ENTER> to Quit. Arrow keys to move") + std::string(38, ' '));
}

}  // namespace
}  // namespace oq::creator
