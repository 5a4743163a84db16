// Cell attributes to setaf and setab colours, and the glyphs used where the
// locale cannot show Unicode.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <tuple>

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

TEST(TerminalStyle, PcColoursInSetafOrder) {
  // PC: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 grey.
  // setaf: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(SetafColour(c, ColourMode::kFull), expected[c]) << c;
    EXPECT_EQ(SetafColour(c, ColourMode::kEight), expected[c] & 7) << c;
  }
}

Pen MakePen(int fg, int bg, bool bold = false, bool blink = false, bool reverse = false) {
  Pen p;
  p.fg = static_cast<int8_t>(fg);
  p.bg = static_cast<int8_t>(bg);
  p.bold = bold;
  p.blink = blink;
  p.reverse = reverse;
  return p;
}

TEST(TerminalStyle, KnownAttributes) {
  struct {
    uint8_t attr;
    ColourMode mode;
    Pen pen;
  } cases[] = {
      {0x07, ColourMode::kFull, MakePen(7, 0)},
      {0x1F, ColourMode::kFull, MakePen(15, 4)},  // bright white on blue
      {0x70, ColourMode::kFull, MakePen(0, 7)},
      {0x8E, ColourMode::kFull, MakePen(11, 0, false, true)},  // blinking yellow
      {0x4E, ColourMode::kFull, MakePen(11, 1)},
      {0x07, ColourMode::kEight, MakePen(7, 0)},
      {0x0F, ColourMode::kEight, MakePen(7, 0, true)},
      {0x1F, ColourMode::kEight, MakePen(7, 4, true)},
      {0x77, ColourMode::kEight, MakePen(7, 7)},
      {0x07, ColourMode::kNone, MakePen(-1, -1)},
      {0x0F, ColourMode::kNone, MakePen(-1, -1, true)},
      {0x70, ColourMode::kNone, MakePen(-1, -1, false, false, true)},
      {0xF0, ColourMode::kNone, MakePen(-1, -1, false, true, true)},
  };
  for (const auto& c : cases) {
    Pen p = PenForAttr(c.attr, c.mode);
    EXPECT_EQ(p, c.pen) << "attr " << int(c.attr) << " mode " << int(c.mode) << ": fg " << int(p.fg) << " bg "
                        << int(p.bg) << " bold " << p.bold << " blink " << p.blink << " reverse " << p.reverse;
  }
}

// With colours, no two attribute bytes look alike, and each shows its own
// colours; bright foregrounds are bold exactly where there are 8 colours.
TEST(TerminalStyle, EveryAttributeHasItsOwnLook) {
  for (ColourMode mode : {ColourMode::kFull, ColourMode::kEight}) {
    std::map<std::tuple<int, int, bool, bool>, int> seen;
    for (int attr = 0; attr < 256; ++attr) {
      int fg = attr & 15, bg = (attr >> 4) & 7;
      Pen p = PenForAttr(static_cast<uint8_t>(attr), mode);
      EXPECT_EQ(p.fg, SetafColour(fg, mode)) << attr;
      EXPECT_EQ(p.bg, SetafColour(bg, mode)) << attr;
      EXPECT_EQ(p.blink, (attr & 0x80) != 0) << attr;
      EXPECT_EQ(p.bold, mode == ColourMode::kEight && (fg & 8) != 0) << attr;
      EXPECT_FALSE(p.reverse || p.acs) << attr;
      auto [it, fresh] = seen.emplace(std::make_tuple(p.fg, p.bg, p.bold, p.blink), attr);
      EXPECT_TRUE(fresh) << "attr " << attr << " looks like " << it->second;
    }
  }
}

TEST(TerminalStyle, FallbackGlyphs) {
  struct {
    uint8_t ch;
    AcsGlyph acs;
    char ascii;
  } cases[] = {
      {0xC9, AcsGlyph::kUlcorner, '+'}, {0xDA, AcsGlyph::kUlcorner, '+'}, {0xBC, AcsGlyph::kLrcorner, '+'},
      {0xCD, AcsGlyph::kHline, '-'},    {0xBA, AcsGlyph::kVline, '|'},    {0xCE, AcsGlyph::kPlus, '+'},
      {0xFE, AcsGlyph::kBlock, '#'},    {0xB2, AcsGlyph::kCkboard, '#'},  {0xB0, AcsGlyph::kBoard, '#'},
      {0x10, AcsGlyph::kRarrow, '>'},   {0x1F, AcsGlyph::kDarrow, 'v'},
      {'A', AcsGlyph::kNone, 'A'},      {'~', AcsGlyph::kNone, '~'},      {0x00, AcsGlyph::kNone, ' '},
      {0x7F, AcsGlyph::kNone, '?'},     {0x82, AcsGlyph::kNone, '?'},     {0x01, AcsGlyph::kNone, '?'},
  };
  for (const auto& c : cases) {
    FallbackGlyph g = FallbackFor(c.ch);
    EXPECT_EQ(g.acs, c.acs) << int(c.ch);
    EXPECT_EQ(g.ascii, c.ascii) << int(c.ch);
    EXPECT_FALSE(g.inverse) << int(c.ch);
  }
  // Whatever the code, the stand-in is one printable ASCII cell.
  for (int ch = 0; ch < 256; ++ch) {
    char a = FallbackFor(static_cast<uint8_t>(ch)).ascii;
    EXPECT_TRUE(a >= 32 && a < 127) << ch;
  }
}

// The full and half blocks are solid cells of their foreground, never the
// alternate set's block; nothing else is drawn reversed.
TEST(TerminalStyle, BlocksAreReversedSpaces) {
  for (int ch = 0; ch < 256; ++ch) {
    FallbackGlyph g = FallbackFor(static_cast<uint8_t>(ch));
    bool block = ch >= 0xDB && ch <= 0xDF;
    EXPECT_EQ(g.inverse, block) << ch;
    if (!block) continue;
    EXPECT_EQ(g.acs, AcsGlyph::kNone) << ch;
    EXPECT_EQ(g.ascii, ' ') << ch;
  }
  // tmux's entry has the block, xterm's has not.
  EXPECT_TRUE(AcsHas("++,,--..00``aaffgg", '0'));
  EXPECT_FALSE(AcsHas("``aaffggiijjkkllmmnnooppqqrrss", '0'));
  EXPECT_FALSE(AcsHas("a0", '0')) << "the terminal's character is not a letter it offers";
  EXPECT_FALSE(AcsHas("", '0'));
}

}  // namespace
}  // namespace oq::platform::terminal
