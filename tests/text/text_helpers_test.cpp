// The text helpers as tables: padding and centring, trimming, run collapsing,
// blanks, case and number formatting, with the 255-character capacity.
#include "text/text_helpers.h"

#include <gtest/gtest.h>

#include <string>

namespace oq::text {
namespace {

// Checks the text helpers against tables of inputs and exact results, with no fixture or state
// shared between tests. The three padding functions have one signature, so a row here can hold a
// pointer to the function it calls; the other tables are local to their tests and use a loop that
// calls the helper. Rows cover the edges: empty text, zero and negative widths, and results longer
// than 255 characters.
struct PadCase {
  std::string (*pad)(const std::string&, int, char);
  const char* name;
  std::string in;
  int width;
  char fill;
  std::string out;
};

TEST(TextHelpersTest, Padding) {
  // Text wider than the field loses its head in PadLeft ("ABCDEF" in 4 gives "CDEF") but its tail
  // in PadRight and PadCenter. An odd fill character goes right: "AB" in 5 has three to place, one
  // before and two after.
  const PadCase cases[] = {
      {PadCenter, "PadCenter", "AB", 5, 'x', "xABxx"},
      {PadLeft, "PadLeft", "ABCDEF", 4, ' ', "CDEF"},
      {PadRight, "PadRight", "ABCDEF", 4, ' ', "ABCD"},
      {PadCenter, "PadCenter", "ABCDEF", 4, ' ', "ABCD"},
      {PadLeft, "PadLeft", "AB", 5, '.', "...AB"},
      {PadRight, "PadRight", "AB", 5, '.', "AB..."},
      {PadCenter, "PadCenter", "AB", 6, '.', "..AB.."},
      {PadCenter, "PadCenter", "", 3, '-', "---"},
      {PadCenter, "PadCenter", "ABC", 3, '-', "ABC"},
      {PadLeft, "PadLeft", "ABC", 0, ' ', ""},
      {PadRight, "PadRight", "ABC", -2, ' ', ""},
      {PadCenter, "PadCenter", "AB", 1, ' ', "A"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.pad(c.in, c.width, c.fill), c.out) << c.name << "(\"" << c.in << "\", " << c.width << ")";
}

TEST(TextHelpersTest, ResultsAreCutToTheCapacity) {
  EXPECT_EQ(PadRight("AB", 300, ' ').size(), 255u);
  EXPECT_EQ(PadCenter("AB", 300, ' ').size(), 255u);
  std::string left = PadLeft("AB", 300, ' ');
  EXPECT_EQ(left, std::string(255, ' '));  // the text's tail is what the cut loses
  EXPECT_EQ(PadLeft(std::string(300, 'a') + "Z", 256, ' ').size(), 255u);
  // 302 characters: trimming or removing spaces leaves 300 and collapsing leaves 301, so each
  // result still has to be cut.
  const std::string longText = std::string(300, 'a') + "  ";
  EXPECT_EQ(TrimRight(longText, ' ').size(), 255u);
  EXPECT_EQ(CollapseRuns(longText, ' ').size(), 255u);
  EXPECT_EQ(RemoveSpaces(longText).size(), 255u);
  EXPECT_EQ(RepeatChar('*', 300).size(), 255u);
  EXPECT_EQ(FormatInt(5, 300), std::string(255, ' '));  // the digit is past the cut
}

TEST(TextHelpersTest, TrimCollapseRemove) {
  // Removal takes no character argument, so `c` has no effect in its rows.
  struct {
    const char* op;
    std::string in;
    char c;
    std::string out;
  } cases[] = {
      {"collapse", "  A   B ", ' ', " A B "},
      {"collapse", "", ' ', ""},
      {"collapse", "     ", ' ', " "},
      {"collapse", "--A--", '-', "-A-"},
      {"collapse", "A  B", '-', "A  B"},
      {"trim", "AB   ", ' ', "AB"},
      {"trim", "   ", ' ', ""},
      {"trim", " A B", ' ', " A B"},
      {"trim", "AB..", '.', "AB"},
      {"remove", " A B  C ", ' ', "ABC"},
      {"remove", "   ", ' ', ""},
  };
  for (const auto& c : cases) {
    std::string got = std::string(c.op) == "collapse" ? CollapseRuns(c.in, c.c)
                      : std::string(c.op) == "trim"   ? TrimRight(c.in, c.c)
                                                      : RemoveSpaces(c.in);
    EXPECT_EQ(got, c.out) << c.op << " \"" << c.in << "\"";
  }
}

TEST(TextHelpersTest, BlankAndCase) {
  EXPECT_TRUE(IsBlank(""));
  EXPECT_TRUE(IsBlank("    "));
  EXPECT_FALSE(IsBlank("  a "));
  EXPECT_FALSE(IsBlank("\t"));

  // The backquote and brace are the ASCII neighbours of a and z, so an off-by-one range would
  // change them.
  std::string s = "abz AZ 09 'x-y.' \x84\xE1{`";
  UpperCase(s);
  EXPECT_EQ(s, "ABZ AZ 09 'X-Y.' \x84\xE1{`");  // only a-z change, CP437 letters stay
}

TEST(TextHelpersTest, RepeatAndFormat) {
  EXPECT_EQ(RepeatChar('*', 0), "");
  EXPECT_EQ(RepeatChar('*', 3), "***");
  EXPECT_EQ(RepeatChar('\xDB', 255), std::string(255, '\xDB'));
  EXPECT_EQ(RepeatChar('*', -1), "");

  // The width is a minimum: 500 in 2 keeps all its digits, and the minus sign counts, so -3 in 4
  // gets two spaces.
  struct {
    long n;
    int w;
    const char* out;
  } cases[] = {{5, 2, " 5"}, {29, 2, "29"}, {500, 2, "500"}, {-3, 2, "-3"},
               {-3, 4, "  -3"}, {12, 0, "12"}, {0, 1, "0"}, {-2147483648L, 3, "-2147483648"}};
  for (const auto& c : cases) EXPECT_EQ(FormatInt(c.n, c.w), c.out) << c.n << " in " << c.w;
}

TEST(StripExtensionTest, BeforeTheFirstDot) {
  // The first dot decides, so "a.b.c" gives "a" and a leading dot leaves nothing.
  struct {
    const char* in;
    const char* out;
  } cases[] = {{"GAMES.OQL", "GAMES"}, {"NAME", "NAME"}, {"a.b.c", "a"}, {".hidden", ""},
               {"", ""}, {"trail.", "trail"}};
  for (const auto& c : cases) EXPECT_EQ(StripExtension(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace oq::text
