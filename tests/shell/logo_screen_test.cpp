// The logo screen: the rules its pictures must keep, the logo box's cells,
// how long each part stays with and without input, and the order and places
// of the drops and moves of the name animation, seen at every pause.
#include "shell/logo_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/headless_console.h"
#include "tui/common.h"
#include "tui/keyboard.h"
#include "tui/windows.h"

namespace oq::shell {
namespace {

using platform::HeadlessConsole;
using platform::TextScreen;

constexpr uint8_t kStroke = 219;

std::string Bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s += static_cast<char>(c);
  return s;
}

std::string Repeat(int count, int ch) { return std::string(static_cast<std::size_t>(count), static_cast<char>(ch)); }

// Strokes, their shadow and spaces only; the shadow directly right of every
// run of strokes and nowhere else.
::testing::AssertionResult StrokesShadowedRight(const std::string& row, uint8_t shadow) {
  for (std::size_t i = 0; i < row.size(); ++i) {
    auto c = static_cast<uint8_t>(row[i]);
    bool shadowNext = i + 1 < row.size() && static_cast<uint8_t>(row[i + 1]) == shadow;
    bool strokeNext = i + 1 < row.size() && static_cast<uint8_t>(row[i + 1]) == kStroke;
    bool strokeBefore = i > 0 && static_cast<uint8_t>(row[i - 1]) == kStroke;
    if (c != kStroke && c != shadow && c != ' ')
      return ::testing::AssertionFailure() << "character " << int(c) << " at " << i;
    if (c == kStroke && !shadowNext && !strokeNext)
      return ::testing::AssertionFailure() << "stroke without its shadow at " << i;
    if (c == shadow && !strokeBefore)
      return ::testing::AssertionFailure() << "shadow with no stroke to its left at " << i;
  }
  if (row.find(static_cast<char>(kStroke)) == std::string::npos)
    return ::testing::AssertionFailure() << "no stroke at all";
  return ::testing::AssertionSuccess();
}

std::size_t Width(const std::string& glyph) { return glyph.size() / kGlyphRows; }
std::string GlyphRow(const std::string& glyph, int r) { return glyph.substr(r * Width(glyph), Width(glyph)); }

TEST(LogoDataTest, LogoBoxFrameAndSymmetricName) {
  const auto& logo = LogoBoxLines();
  ASSERT_EQ(logo.size(), 11u);
  EXPECT_EQ(logo[0], Bytes({201}) + Repeat(62, 205) + Bytes({187}));
  EXPECT_EQ(logo[1], Bytes({186}) + Repeat(62, ' ') + Bytes({186}));
  EXPECT_EQ(logo[9], logo[1]);
  EXPECT_EQ(logo[10], Bytes({200}) + Repeat(62, 205) + Bytes({188}));
  for (int line = 3; line <= 9; ++line) {
    SCOPED_TRACE(line);
    const std::string& l = logo[line - 1];
    ASSERT_EQ(l.size(), 64u);
    EXPECT_EQ(l.front(), '\xBA');
    EXPECT_EQ(l.back(), '\xBA');
    EXPECT_TRUE(StrokesShadowedRight(l.substr(1, 62), 176));
  }
  EXPECT_EQ(logo[7], logo[3]);
  EXPECT_EQ(logo[8], logo[2]);
}

TEST(LogoDataTest, ContactBoxFrameAndTexts) {
  const auto& contact = ContactBoxLines();
  ASSERT_EQ(contact.size(), 6u);
  EXPECT_EQ(contact[0], Bytes({201}) + Repeat(27, 205) + Bytes({187}));
  EXPECT_EQ(contact[5], Bytes({200}) + Repeat(27, 205) + Bytes({188}));
  for (int line = 2; line <= 5; ++line) {
    SCOPED_TRACE(line);
    const std::string& l = contact[line - 1];
    ASSERT_EQ(l.size(), 29u);
    EXPECT_EQ(l.front(), '\xBA');
    EXPECT_EQ(l.back(), '\xBA');
    std::string inside = l.substr(1, 27);
    EXPECT_TRUE(std::all_of(inside.begin(), inside.end(), [](char c) { return c >= 32 && c < 127; }));
    bool blank = inside == Repeat(27, ' ');
    EXPECT_EQ(blank, line == 4) << inside;
  }
}

TEST(LogoDataTest, GlyphsKeepTheirRulesAndFitTheirPlaces) {
  for (int letter = 1; letter <= 8; ++letter) {
    SCOPED_TRACE(letter);
    const std::string& glyph = NameGlyph(letter);
    ASSERT_EQ(glyph.size() % kGlyphRows, 0u);
    EXPECT_GE(Width(glyph), 5u);
    EXPECT_LE(Width(glyph), 8u);
    for (int r = 0; r < kGlyphRows; ++r) EXPECT_TRUE(StrokesShadowedRight(GlyphRow(glyph, r), 177)) << "row " << r + 1;
  }
  // Side by side on row 18 in the drop order and on row 9 in the name's, no
  // glyph may overlap the next or leave the screen.
  std::vector<std::pair<int, int>> dropped, named;  // column, letter
  for (const DropStep& step : kDropSteps) dropped.push_back({step.column, step.letter});
  for (int letter = 1; letter <= 8; ++letter) named.push_back({kNamePlaces[letter - 1], letter});
  for (auto* row : {&dropped, &named}) {
    std::sort(row->begin(), row->end());
    for (std::size_t i = 0; i < row->size(); ++i) {
      int end = (*row)[i].first + static_cast<int>(Width(NameGlyph((*row)[i].second))) - 1;
      int limit = i + 1 < row->size() ? (*row)[i + 1].first - 1 : 80;
      EXPECT_LE(end, limit) << "letter " << (*row)[i].second << " at column " << (*row)[i].first;
    }
  }
}

class LogoScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tui::InitKeysAndMouse();
    tui::InitWindows();
  }
  void WithMouse() {
    console_.SetMousePresent(true);
    tui::InitKeysAndMouse();
  }
  HeadlessConsole console_;
};

TEST_F(LogoScreenTest, LogoBoxPicture) {
  console_.Char('x');
  ShowLogoBox();
  const auto& logo = LogoBoxLines();
  for (int row = 5; row <= 15; ++row) {
    EXPECT_EQ(console_.Bytes(7, row, 64), logo[row - 5]) << row;
    EXPECT_EQ(console_.Attrs(7, row, 64), Repeat(64, 0x4F)) << row;
  }
  const auto& contact = ContactBoxLines();
  for (int row = 18; row <= 23; ++row) {
    EXPECT_EQ(console_.Bytes(25, row, 29), contact[row - 18]) << row;
    EXPECT_EQ(console_.Attrs(25, row, 29), Repeat(29, 0x30)) << row;
  }
  struct Probe {
    int column, row, ch, attr;
  };
  const Probe probes[] = {
      // The shaded screen around the boxes.
      {1, 1, 178, 0x01}, {80, 25, 178, 0x01}, {6, 5, 178, 0x01}, {71, 5, 178, 0x01},
      {73, 6, 178, 0x01}, {8, 16, 178, 0x01}, {25, 24, 178, 0x01}, {55, 24, 178, 0x01},
      {54, 18, 178, 0x01}, {55, 19, 178, 0x01}, {24, 20, 178, 0x01}, {40, 17, 178, 0x01},
      // The logo box's shadow, right and below.
      {71, 6, 219, 0x00}, {72, 6, 219, 0x00}, {72, 15, 219, 0x00}, {72, 16, 219, 0x00},
      {9, 16, 219, 0x00}, {40, 16, 219, 0x00},
      // The contact box's shadow: half blocks below and to the right.
      {26, 24, 223, 0x00}, {54, 24, 223, 0x00}, {54, 19, 221, 0x00}, {54, 23, 221, 0x00},
  };
  for (const Probe& p : probes) {
    EXPECT_EQ(console_.CharAt(p.column, p.row), p.ch) << p.column << "," << p.row;
    EXPECT_EQ(console_.AttrAt(p.column, p.row), p.attr) << p.column << "," << p.row;
  }
}

struct TimingCase {
  const char* name;
  std::vector<int64_t> keys;  // when each key is typed
  int64_t rightClick;         // -1: none
  int64_t leftClick;
  int64_t end;
  std::size_t keysLeft;
};

void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

class LogoTimingTest : public LogoScreenTest, public ::testing::WithParamInterface<TimingCase> {};

// The box stays 9.9 s and the finished name 2.9 s; the animation between
// takes 12.7 s whatever is typed.
TEST_P(LogoTimingTest, EndsWhenExpected) {
  const TimingCase& c = GetParam();
  WithMouse();
  for (int64_t at : c.keys) console_.Char('k', at);
  if (c.rightClick >= 0) console_.Click(platform::kRightButton, c.rightClick);
  if (c.leftClick >= 0) console_.Click(platform::kLeftButton, c.leftClick);
  LogoScreen();
  EXPECT_EQ(console_.NowMs(), c.end);
  EXPECT_EQ(console_.PendingKeys(), c.keysLeft);
  EXPECT_EQ(console_.Mouse().Read().buttons, 0) << "a press is left for the main menu";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LogoTimingTest,
    ::testing::Values(
        TimingCase{"Untouched", {}, -1, -1, 9900 + 12700 + 2900, 0},
        // Read and dropped: the menu never sees it.
        TimingCase{"KeyEndsTheBox", {550}, -1, -1, 600 + 12700 + 2900, 0},
        TimingCase{"RightButtonEndsTheBox", {}, 700, -1, 700 + 12700 + 2900, 0},
        TimingCase{"LeftButtonDoesNot", {}, -1, 700, 9900 + 12700 + 2900, 0},
        // Pressed during the animation, the buttons end nothing after it.
        TimingCase{"ButtonsDuringTheAnimation", {}, 12000, 15000, 9900 + 12700 + 2900, 0},
        // Typed during the animation: buffered, and the first ends the last
        // wait after its first step; the second is still waiting.
        TimingCase{"KeysDuringTheAnimation", {10000, 15000}, -1, -1, 9900 + 12700 + 100, 1},
        TimingCase{"KeyForEachPart", {550, 5000}, -1, -1, 600 + 12700 + 100, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Keeps the screen as it stood at every pause.
class PauseRecorder : public HeadlessConsole {
 public:
  struct Pause {
    int ms;
    TextScreen screen;
  };
  void Delay(int ms) override {
    pauses.push_back({ms, screen_});
    HeadlessConsole::Delay(ms);
  }
  std::vector<Pause> pauses;
};

::testing::AssertionResult GlyphShown(const TextScreen& screen, int x, int y, int letter, uint8_t attr) {
  const std::string& glyph = NameGlyph(letter);
  int w = static_cast<int>(Width(glyph));
  for (int r = 0; r < kGlyphRows; ++r) {
    if (screen.RowBytes(y + r, x, x + w - 1) != GlyphRow(glyph, r))
      return ::testing::AssertionFailure() << "letter " << letter << " row " << r + 1 << " differs";
    for (int c = x; c < x + w; ++c)
      if (screen.Attr(c, y + r) != attr)
        return ::testing::AssertionFailure() << "letter " << letter << ": attribute " << int(screen.Attr(c, y + r))
                                             << " at " << c << "," << y + r;
  }
  return ::testing::AssertionSuccess();
}

// A cell shows nothing when it is a space or its colour is its background's.
bool Invisible(const TextScreen& screen, int c, int r) {
  uint8_t attr = screen.Attr(c, r);
  return screen.Char(c, r) == ' ' || (attr & 0x0F) == ((attr >> 4) & 0x07);
}

TEST(NameAnimationTest, DropsMovesAndFinalPlaces) {
  PauseRecorder console;
  tui::InitKeysAndMouse();
  tui::SetTextColors(15, 0);  // as the logo box leaves them
  PlayNameAnimation();

  std::vector<int> expected{1000};
  for (int s = 0; s < 8; ++s) expected.insert(expected.end(), {200, 300});
  expected.push_back(500);
  expected.insert(expected.end(), 24, 300);
  expected.insert(expected.end(), 29, 100);  // the closing wait's steps
  std::vector<int> got;
  for (const auto& p : console.pauses) got.push_back(p.ms);
  ASSERT_EQ(got, expected);

  const TextScreen& jumble = console.pauses[0].screen;
  for (int k = 1; k <= 8; ++k) {
    const std::string& glyph = NameGlyph(k);
    EXPECT_EQ(jumble.RowBytes(5 + k, 10, 9 + static_cast<int>(glyph.size())), glyph) << k;
    EXPECT_EQ(jumble.Attr(10, 5 + k), 0x1E) << k;
  }
  EXPECT_EQ(jumble.Attr(1, 1), 0x1F);  // cleared in white on blue

  for (int s = 0; s < 8; ++s) {
    SCOPED_TRACE("drop " + std::to_string(s + 1));
    const DropStep& step = kDropSteps[s];
    const TextScreen& erased = console.pauses[1 + 2 * s].screen;
    for (int r = 6; r <= 13; ++r)
      for (int c = step.stripColumn; c < step.stripColumn + 7; ++c) {
        EXPECT_EQ(erased.Char(c, r), ' ') << c << "," << r;
        EXPECT_EQ(erased.Attr(c, r), 0x11) << c << "," << r;
      }
    EXPECT_TRUE(GlyphShown(console.pauses[2 + 2 * s].screen, step.column, 18, step.letter, 0x1E));
  }
  // The jumble is gone once all eight strips are blank.
  const TextScreen& dropped = console.pauses[17].screen;
  for (int r = 6; r <= 13; ++r)
    for (int c = 10; c <= 65; ++c) EXPECT_TRUE(Invisible(dropped, c, r)) << c << "," << r;

  for (int m = 0; m < 8; ++m) {
    SCOPED_TRACE("move " + std::to_string(m + 1));
    const DropStep& step = kDropSteps[m];
    std::size_t at = 18 + 3 * static_cast<std::size_t>(m);
    EXPECT_TRUE(GlyphShown(console.pauses[at].screen, step.column, 18, step.letter, 0x9E));
    // Erased: spaces in blue on blue, no strokes left behind in that colour.
    const TextScreen& erased = console.pauses[at + 1].screen;
    int w = static_cast<int>(Width(NameGlyph(step.letter)));
    for (int r = 18; r < 18 + kGlyphRows; ++r) {
      EXPECT_EQ(erased.RowBytes(r, step.column, step.column + w - 1), std::string(static_cast<size_t>(w), ' ')) << r;
      EXPECT_EQ(erased.Attr(step.column, r), 0x11) << r;
    }
    EXPECT_TRUE(GlyphShown(console.pauses[at + 2].screen, kNamePlaces[step.letter - 1], 9, step.letter, 0x1F));
  }

  // At the end only the name in order and the mark can be seen.
  const TextScreen& done = console.Screen();
  auto inName = [](int c, int r) {
    for (int k = 1; k <= 8; ++k)
      if (r >= 9 && r < 9 + kGlyphRows && c >= kNamePlaces[k - 1] &&
          c < kNamePlaces[k - 1] + static_cast<int>(Width(NameGlyph(k))))
        return true;
    return false;
  };
  for (int k = 1; k <= 8; ++k) EXPECT_TRUE(GlyphShown(done, kNamePlaces[k - 1], 9, k, 0x1F));
  EXPECT_EQ(done.RowBytes(16, 77, 78), "tm");
  EXPECT_EQ(done.Attr(77, 16), 0x1F);
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      if (!inName(c, r) && !(r == 16 && (c == 77 || c == 78))) {
        EXPECT_TRUE(Invisible(done, c, r)) << c << "," << r;
      }
    }
  }
}

}  // namespace
}  // namespace oq::shell
