// Escape and control sequences: where one ends, whether it comes from the
// terminal or goes to it, its parts, and the rewrites of an entry's strings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/terminal_sequences.h"

namespace oq::platform::terminal {
namespace {

TEST(TerminalSequences, WhereASequenceEnds) {
  using S = SequenceExtent;
  struct {
    const char* what;
    std::string bytes;
    S::Status status;
    size_t length;
  } cases[] = {
      {"a lone Esc", "\033", S::kOpen, 1},
      {"a control sequence begun", "\033[", S::kOpen, 2},
      {"its parameters so far", "\033[1;5", S::kOpen, 5},
      {"a whole one", "\033[1;5D", S::kComplete, 6},
      {"one and more after it", "\033[1;5Dx", S::kComplete, 6},
      {"with an intermediate byte", "\033[0 qx", S::kComplete, 5},
      {"private", "\033[?1049h", S::kComplete, 8},
      {"broken by a control character", "\033[2\rx", S::kBroken, 3},
      {"broken by an Esc", "\033[\033[A", S::kBroken, 2},
      {"SS3 begun", "\033O", S::kOpen, 2},
      {"SS3", "\033OPx", S::kComplete, 3},
      {"SS3 broken", "\033O\r", S::kBroken, 2},
      {"a character set", "\033(Bx", S::kComplete, 3},
      {"the keypad's mode", "\033=x", S::kComplete, 2},
      {"a character set begun", "\033(", S::kOpen, 2},
      {"Esc before a control character", "\033\001", S::kBroken, 1},
      {"longer than any key", "\033[" + std::string(300, '1'), S::kOpen, 302},
  };
  for (const auto& c : cases) {
    SequenceExtent e = ScanEscape(c.bytes);
    EXPECT_EQ(e.status, c.status) << c.what;
    EXPECT_EQ(e.length, c.length) << c.what;
  }
  // The rest of one whose start went by.
  EXPECT_EQ(ScanControlRest("12;5~x").status, S::kComplete);
  EXPECT_EQ(ScanControlRest("12;5~x").length, 5u);
  EXPECT_EQ(ScanControlRest("12").status, S::kOpen);
  EXPECT_EQ(ScanControlRest("1\rx").status, S::kBroken);
  EXPECT_EQ(ScanControlRest("1\rx").length, 1u);
}

TEST(TerminalSequences, PartsOfAControlSequence) {
  struct {
    std::string sequence;
    bool whole;
    char introducer, marker;
    const char* parameters;
    const char* intermediates;
    char final;
  } cases[] = {
      {"\033[1;5D", true, '[', 0, "1;5", "", 'D'},
      {"\033[?1049h", true, '[', '?', "1049", "", 'h'},
      {"\033[<0;12;5M", true, '[', '<', "0;12;5", "", 'M'},
      {"\033[0 q", true, '[', 0, "0", " ", 'q'},
      {"\033[Z", true, '[', 0, "", "", 'Z'},
      {"\033OA", true, 'O', 0, "", "", 'A'},
      {"\033[1;5Dx", false, 0, 0, "", "", 0},  // more than one
      {"\033[1;5", false, 0, 0, "", "", 0},    // cut short
      {"\033(B", false, 0, 0, "", "", 0},      // no control sequence
  };
  for (const auto& c : cases) {
    ControlSequence parts;
    ASSERT_EQ(ParseControl(c.sequence, &parts), c.whole) << c.sequence.substr(1);
    if (!c.whole) continue;
    EXPECT_EQ(parts.introducer, c.introducer) << c.sequence.substr(1);
    EXPECT_EQ(parts.marker, c.marker) << c.sequence.substr(1);
    EXPECT_EQ(parts.parameters, c.parameters) << c.sequence.substr(1);
    EXPECT_EQ(parts.intermediates, c.intermediates) << c.sequence.substr(1);
    EXPECT_EQ(parts.final, c.final) << c.sequence.substr(1);
  }
  struct {
    const char* parameters;
    int count;
    std::vector<std::string> numbers;
  } numbers[] = {
      {"1;5", 2, {"1", "5"}}, {"", 0, {}}, {"007", 1, {"007"}}, {"1;", -1, {}}, {";1", -1, {}}, {"1:2", -1, {}},
  };
  for (const auto& c : numbers) {
    std::vector<std::string> seen;
    int count = EachNumber(c.parameters, [&seen](std::string_view d) { seen.emplace_back(d); });
    EXPECT_EQ(count, c.count) << c.parameters;
    if (count >= 0) {
      EXPECT_EQ(seen, c.numbers) << c.parameters;
    }
  }
}

TEST(TerminalSequences, ModeSettingsInARowMerge) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"\033[?1000l\033[?1003l", "\033[?1000;1003l"},
      {"\033[?1h\033=\033[?1000h\033[?1003h\033[?1049h", "\033[?1;1000;1003;1049h\033="},
      {"\033[?1049h\033[22;0;0t\033[?1h", "\033[?1049h\033[22;0;0t\033[?1h"},
      {"\033[?25h\033[?1000l\033[?1049l\033>\033[m", "\033[?25h\033[?1000;1049l\033>\033[m"},
      {"\033[?1000h\033[?1000l", "\033[?1000h\033[?1000l"},
      {"\033[?1000l\033[?1000;1003l", "\033[?1000;1003l"},
      {"\033[34h\033[?25h\033[?12l", "\033[?25h\033[?12l\033[34h"},
      {"\033[m\017\033[?25h", "\033[m\017\033[?25h"},
      {"\033[?1;2$p\033[?1h", "\033[?1;2$p\033[?1h"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(MergeModes(c.in), c.out) << c.in + 1;
  EXPECT_EQ(WithoutTitleStack("\033[?1049h\033[22;0;0t"), "\033[?1049h");
  EXPECT_EQ(WithoutTitleStack("\033[?1049l\033[23;0;0t"), "\033[?1049l");
  EXPECT_EQ(WithoutTitleStack("\033[?1049l\033[8;25;80t\033[2t"), "\033[?1049l\033[8;25;80t\033[2t");
}

TEST(TerminalSequences, PaddingIsLeftOut) {
  EXPECT_EQ(WithoutPadding("\033[H\033[J$<50>"), "\033[H\033[J");
  EXPECT_EQ(WithoutPadding("\033[1m$<2*/>x"), "\033[1mx");
  EXPECT_EQ(WithoutPadding("$5"), "$5");
  EXPECT_EQ(WithoutPadding("a$<"), "a$<");
}

}  // namespace
}  // namespace oq::platform::terminal
