// Cell attributes to curses colour pairs, and the glyphs used where the
// locale cannot show Unicode.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/terminal/terminal_style.h"

namespace oq::platform::terminal {
namespace {

TEST(TerminalStyle, ColourModeFollowsWhatTheTerminalOffers) {
  struct {
    bool has;
    int colours, pairs;
    ColourMode mode;
  } cases[] = {
      {true, 256, 65536, ColourMode::kFull}, {true, 16, 256, ColourMode::kFull},
      {true, 16, 128, ColourMode::kEight},   // one pair short of 8 x 16
      {true, 8, 64, ColourMode::kEight},     {true, 256, 64, ColourMode::kEight},
      {true, 8, 63, ColourMode::kNone},      {false, 256, 65536, ColourMode::kNone},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ChooseColourMode(c.has, c.colours, c.pairs), c.mode) << c.colours << " " << c.pairs;
}

TEST(TerminalStyle, PcColoursInCursesOrder) {
  // PC: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 grey.
  // curses: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(CursesColour(c, ColourMode::kFull), expected[c]) << c;
    EXPECT_EQ(CursesColour(c, ColourMode::kEight), expected[c] & 7) << c;
  }
}

TEST(TerminalStyle, KnownAttributes) {
  struct {
    uint8_t attr;
    ColourMode mode;
    CellStyle style;
  } cases[] = {
      {0x07, ColourMode::kFull, {8, false, false, false}},
      {0x1F, ColourMode::kFull, {1 + 16 + 15, false, false, false}},
      {0x70, ColourMode::kFull, {1 + 7 * 16, false, false, false}},
      {0x8E, ColourMode::kFull, {1 + 14, false, true, false}},
      {0x07, ColourMode::kEight, {0, false, false, false}},  // curses' own pair 0
      {0x00, ColourMode::kEight, {1, false, false, false}},
      {0x0F, ColourMode::kEight, {0, true, false, false}},
      {0x1F, ColourMode::kEight, {15, true, false, false}},
      {0x77, ColourMode::kEight, {63, false, false, false}},
      {0x07, ColourMode::kNone, {0, false, false, false}},
      {0x0F, ColourMode::kNone, {0, true, false, false}},
      {0x70, ColourMode::kNone, {0, false, false, true}},
      {0xF0, ColourMode::kNone, {0, false, true, true}},
  };
  for (const auto& c : cases) {
    CellStyle s = StyleForAttr(c.attr, c.mode);
    EXPECT_EQ(s, c.style) << "attr " << int(c.attr) << " mode " << int(c.mode) << ": pair " << s.pair << " bold "
                          << s.bold << " blink " << s.blink << " reverse " << s.reverse;
  }
}

// Every attribute byte lands on a pair that was set up with its own colours,
// within the terminal's budget of pairs, and no two looks share a pair.
TEST(TerminalStyle, EveryAttributeHasAPairWithItsColours) {
  struct {
    ColourMode mode;
    int pairBudget;  // pairs 0 .. budget-1 exist
  } modes[] = {{ColourMode::kFull, 129}, {ColourMode::kEight, 64}};
  for (const auto& m : modes) {
    std::map<int, PairColours> initialised;
    for (const PairColours& p : PairsToInit(m.mode)) {
      EXPECT_TRUE(initialised.emplace(p.pair, p).second) << "pair set up twice: " << p.pair;
      EXPECT_GT(p.pair, 0);
      EXPECT_LT(p.pair, m.pairBudget);
    }
    std::map<int, std::pair<int, int>> looks;  // pair -> (fg, bg) as drawn
    for (int attr = 0; attr < 256; ++attr) {
      int fg = attr & 15, bg = (attr >> 4) & 7;
      CellStyle s = StyleForAttr(static_cast<uint8_t>(attr), m.mode);
      EXPECT_EQ(s.blink, (attr & 0x80) != 0) << attr;
      int wantFg = CursesColour(fg, m.mode), wantBg = CursesColour(bg, m.mode);
      if (s.pair == 0) {
        EXPECT_EQ(wantFg, 7) << attr;  // curses' pair 0: white on black
        EXPECT_EQ(wantBg, 0) << attr;
      } else {
        ASSERT_TRUE(initialised.count(s.pair)) << "attr " << attr << " uses pair " << s.pair;
        EXPECT_EQ(initialised[s.pair].foreground, wantFg) << attr;
        EXPECT_EQ(initialised[s.pair].background, wantBg) << attr;
      }
      auto [it, fresh] = looks.emplace(s.pair, std::make_pair(wantFg, wantBg));
      EXPECT_TRUE(fresh || it->second == std::make_pair(wantFg, wantBg)) << "pair " << s.pair << " shared";
      if (m.mode == ColourMode::kEight) {
        EXPECT_EQ(s.bold, (fg & 8) != 0) << attr;
      }
    }
  }
  EXPECT_TRUE(PairsToInit(ColourMode::kNone).empty());
}

TEST(TerminalStyle, FallbackGlyphs) {
  struct {
    uint8_t ch;
    AcsGlyph acs;
    char ascii;
  } cases[] = {
      {0xC9, AcsGlyph::kUlcorner, '+'}, {0xDA, AcsGlyph::kUlcorner, '+'}, {0xBC, AcsGlyph::kLrcorner, '+'},
      {0xCD, AcsGlyph::kHline, '-'},    {0xBA, AcsGlyph::kVline, '|'},    {0xCE, AcsGlyph::kPlus, '+'},
      {0xDB, AcsGlyph::kBlock, '#'},    {0xB2, AcsGlyph::kCkboard, '#'},  {0xB0, AcsGlyph::kBoard, '#'},
      {0x10, AcsGlyph::kRarrow, '>'},   {0x1F, AcsGlyph::kDarrow, 'v'},
      {'A', AcsGlyph::kNone, 'A'},      {'~', AcsGlyph::kNone, '~'},      {0x00, AcsGlyph::kNone, ' '},
      {0x7F, AcsGlyph::kNone, '?'},     {0x82, AcsGlyph::kNone, '?'},     {0x01, AcsGlyph::kNone, '?'},
  };
  for (const auto& c : cases) {
    FallbackGlyph g = FallbackFor(c.ch, true);
    EXPECT_EQ(g.acs, c.acs) << int(c.ch);
    EXPECT_EQ(g.ascii, c.ascii) << int(c.ch);
    EXPECT_FALSE(g.inverse) << int(c.ch);
  }
  // Whatever the code, the stand-in is one printable ASCII cell.
  for (int ch = 0; ch < 256; ++ch)
    for (bool block : {true, false}) {
      char a = FallbackFor(static_cast<uint8_t>(ch), block).ascii;
      EXPECT_TRUE(a >= 32 && a < 127) << ch;
    }
}

// Without a block in the terminal's alternate set the blocks become solid
// cells of their foreground; everything else keeps its stand-in.
TEST(TerminalStyle, BlocksWhereTheTerminalHasNone) {
  for (int ch : {0xDB, 0xDC, 0xDD, 0xDE, 0xDF}) {
    FallbackGlyph g = FallbackFor(static_cast<uint8_t>(ch), false);
    EXPECT_TRUE(g.inverse) << ch;
    EXPECT_EQ(g.acs, AcsGlyph::kNone) << ch;
    EXPECT_EQ(g.ascii, ' ') << ch;
  }
  for (int ch = 0; ch < 256; ++ch) {
    if (ch >= 0xDB && ch <= 0xDF) continue;
    FallbackGlyph with = FallbackFor(static_cast<uint8_t>(ch), true);
    FallbackGlyph without = FallbackFor(static_cast<uint8_t>(ch), false);
    EXPECT_EQ(without.acs, with.acs) << ch;
    EXPECT_EQ(without.ascii, with.ascii) << ch;
    EXPECT_FALSE(without.inverse) << ch;
  }
  // tmux's entry has the block, xterm's has not.
  EXPECT_TRUE(AcsHas("++,,--..00``aaffgg", '0'));
  EXPECT_FALSE(AcsHas("``aaffggiijjkkllmmnnooppqqrrss", '0'));
  EXPECT_FALSE(AcsHas("a0", '0')) << "the terminal's character is not a letter it offers";
  EXPECT_FALSE(AcsHas("", '0'));
}

}  // namespace
}  // namespace oq::platform::terminal
