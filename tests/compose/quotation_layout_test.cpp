// Quotation layout: the worked examples as one table, then what each result
// code leaves in the record, the join of the two lines, and the small
// helpers the entry screens build on.
#include "compose/quotation_layout.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "compose/entry_rules.h"

namespace oq::compose {
namespace {

// Puts a quotation into the two lines the way an author would type a long
// one: broken at the last space that keeps line 1 within 50 characters.
puzzle::WorkRecord WithQuotation(const std::string& text) {
  puzzle::WorkRecord work;
  std::string line1 = text, line2;
  if (text.size() > 50) {
    std::size_t cut = text.rfind(' ', 50);
    line1 = text.substr(0, cut);
    line2 = text.substr(cut + 1);
  }
  work.quoteLine1.assign(line1);
  work.quoteLine2.assign(line2);
  return work;
}

std::vector<std::string> LaidOut(const puzzle::WorkRecord& work) {
  std::vector<std::string> lines;
  for (int i = 0; i < work.acrostic.rows && i < 4; ++i) lines.push_back(work.layoutLines[i].str());
  return lines;
}

struct LayoutCase {
  const char* name;
  std::string quotation;
  int code;
  std::vector<std::string> lines;  // empty when the layout is refused before storing
  int blanks;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class LayoutExamples : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutExamples, GivesCodeLinesAndBlankCount) {
  const LayoutCase& c = GetParam();
  puzzle::WorkRecord work = WithQuotation(c.quotation);
  EXPECT_EQ(LayoutQuotation(work), c.code);
  EXPECT_EQ(LaidOut(work), c.lines);
  if (!c.lines.empty()) {
    EXPECT_EQ(work.acrostic.rows, static_cast<int>(c.lines.size()));
    EXPECT_EQ(work.acrostic.columns, static_cast<int>(c.lines[0].size()));
  }
  EXPECT_EQ(BlankCount(work), c.blanks);
}

const std::string kSpaces22(22, ' ');

INSTANTIATE_TEST_SUITE_P(
    QuotationLayout, LayoutExamples,
    ::testing::Values(
        // Targets 10 and 11 spread 7; target 12 spreads 3 and trial 1 passes.
        LayoutCase{"Stitch", "A STITCH IN TIME SAVES NINE MEN", 0,
                   {"A STITCH IN", " TIME SAVES", " NINE MEN  "}, 8},
        // Trial 1 leaves column 3 empty in every line, so trial 2 is taken.
        LayoutCase{"ToBe", "TO BE OR NOT TO BE THAT IS THE QUESTION", 0,
                   {"TO BE OR NOT   ", "  TO BE THAT   ", "IS THE QUESTION"}, 15},
        // Four lines: target 24 spreads 10, target 25 is taken; line 3 keeps
        // its final space, so row 3 ends in a blank square.
        LayoutCase{"WhenInTheCourse",
                   "WHEN IN THE COURSE OF HUMAN EVENTS IT BECOMES NECESSARY FOR ONE PEOPLE TO "
                   "DISSOLVE THE BANDS",
                   0,
                   {"WHEN IN THE COURSE OF    ", " HUMAN EVENTS IT BECOMES ",
                    "NECESSARY FOR ONE PEOPLE ", "    TO DISSOLVE THE BANDS"},
                   24},
        // Everything lands in line 3, 36 wide.
        LayoutCase{"NoSpace", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJ", 3, {}, 0},
        // An empty middle line is a row of blanks and counts toward the limit;
        // the refused layout stays stored.
        LayoutCase{"EmptyMiddleLine", "ABC DEFG HIJKLMNOPQRSTU VWXYZAB", 2,
                   {"              ABC DEFG", kSpaces22, "HIJKLMNOPQRSTU VWXYZAB"}, 38},
        // The remainder test at target 13: 18 characters left, fewer than 13 + 6.
        LayoutCase{"RemainderTooShort", "OF WITH MORE IT COME NOT WAS NO", 3, {}, 0},
        LayoutCase{"Thirty", "A STITCH IN TIME SAVES NINE ME", 1, {}, 0},
        LayoutCase{"SeventyTwoIsThreeRows",
                   "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG AND THE CAT SLEEPS ON A MATS", 0,
                   {"THE QUICK BROWN FOX JUMPS", "OVER THE LAZY DOG AND THE", "  CAT SLEEPS ON A MATS   "},
                   18},
        LayoutCase{"SeventyThreeIsFourRows",
                   "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG WHILE THE CAT SLEEPS ON A MAT", 0,
                   {"THE QUICK BROWN FOX", "JUMPS OVER THE LAZY", "DOG WHILE THE CAT  ",
                    "    SLEEPS ON A MAT"},
                   18},
        // Runs of spaces count once: with them collapsed this is 31 long.
        LayoutCase{"RunsCountOnce", "A STITCH   IN TIME SAVES NINE   MEN", 0,
                   {"A STITCH IN", " TIME SAVES", " NINE MEN  "}, 8},
        // Lower case is laid out as typed; only UpperCaseEntries changes it.
        LayoutCase{"CaseAsTyped", "a stitch in time saves nine men", 0,
                   {"a stitch in", " time saves", " nine men  "}, 8}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(QuotationLayout, LengthCountsEveryCharacterAfterCleaning) {
  struct Case {
    std::string line1, line2, cleaned;
  };
  const std::vector<Case> cases = {
      {"AB   C", "", "AB C"},
      {"A   B", "", "A B"},  // three characters
      {"   ", "A STITCH", "A STITCH"},
      {"A STITCH   ", "   ", "A STITCH"},  // no space added at the end
      {"A STITCH", "IN TIME", "A STITCH IN TIME"},
      {"A STITCH ", " IN TIME ", "A STITCH IN TIME"},
      {"  LEADING", "", " LEADING"},  // a leading space survives, as one
      {"", "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CleanQuotation(c.line1, c.line2), c.cleaned) << '"' << c.line1 << "\" + \"" << c.line2 << '"';
}

TEST(QuotationLayout, EitherLineAloneGivesTheSameLayout) {
  puzzle::WorkRecord single = WithQuotation("A STITCH IN TIME SAVES NINE MEN");
  ASSERT_EQ(LayoutQuotation(single), 0);

  puzzle::WorkRecord secondOnly;
  secondOnly.quoteLine1.assign("          ");
  secondOnly.quoteLine2.assign("A STITCH IN TIME SAVES NINE MEN   ");
  EXPECT_EQ(LayoutQuotation(secondOnly), 0);
  EXPECT_EQ(secondOnly.quoteLine1.length, 0);
  EXPECT_EQ(secondOnly.quoteLine2.str(), "A STITCH IN TIME SAVES NINE MEN");
  EXPECT_EQ(LaidOut(secondOnly), LaidOut(single));

  puzzle::WorkRecord firstOnly;
  firstOnly.quoteLine1.assign("A STITCH IN TIME SAVES NINE MEN  ");
  firstOnly.quoteLine2.assign("   ");
  EXPECT_EQ(LayoutQuotation(firstOnly), 0);
  EXPECT_EQ(firstOnly.quoteLine2.length, 0);
  EXPECT_EQ(LaidOut(firstOnly), LaidOut(single));
}

// A record that already holds a four-row layout, as an edited acrostic does.
puzzle::WorkRecord WithOldLayout(const std::string& text) {
  puzzle::WorkRecord work = WithQuotation(
      "WHEN IN THE COURSE OF HUMAN EVENTS IT BECOMES NECESSARY FOR ONE PEOPLE TO DISSOLVE THE BANDS");
  EXPECT_EQ(LayoutQuotation(work), 0);
  puzzle::WorkRecord retyped = WithQuotation(text);
  work.quoteLine1 = retyped.quoteLine1;
  work.quoteLine2 = retyped.quoteLine2;
  work.quoteLine1.assign(work.quoteLine1.str() + "  ");  // trailing spaces, to be trimmed
  return work;
}

TEST(QuotationLayout, RefusalsBeforeStoringKeepTheOldLayout) {
  for (const char* text : {"TOO SHORT BY FAR", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJ",
                           "OF WITH MORE IT COME NOT WAS NO"}) {
    puzzle::WorkRecord work = WithOldLayout(text);
    const puzzle::WorkRecord before = work;
    EXPECT_NE(LayoutQuotation(work), 0) << text;
    EXPECT_EQ(work.quoteLine1.str(), text) << "trimmed and stored back";
    EXPECT_EQ(work.layoutLines, before.layoutLines) << text;
    EXPECT_EQ(work.acrostic.rows, 4) << text;
    EXPECT_EQ(work.acrostic.columns, 25) << text;
    EXPECT_EQ(BlankCount(work), 24) << text;
  }
}

TEST(QuotationLayout, ThreeRowsLeaveLineFourAlone) {
  puzzle::WorkRecord stitch = WithOldLayout("A STITCH IN TIME SAVES NINE MEN");
  const auto oldLine4 = stitch.layoutLines[3];
  EXPECT_EQ(LayoutQuotation(stitch), 0);
  EXPECT_EQ(stitch.acrostic.rows, 3);
  EXPECT_EQ(stitch.layoutLines[3], oldLine4);
  EXPECT_EQ(BlankCount(stitch), 8) << "line 4 is not counted";

  puzzle::WorkRecord refused = WithOldLayout("ABC DEFG HIJKLMNOPQRSTU VWXYZAB");
  EXPECT_EQ(LayoutQuotation(refused), 2);
  EXPECT_EQ(refused.acrostic.rows, 3);
  EXPECT_EQ(refused.acrostic.columns, 22);
  EXPECT_EQ(refused.layoutLines[3], oldLine4);
}

TEST(QuotationLayout, LastBreakAtOrBefore) {
  struct Case {
    const char* text;
    int target, position;
  };
  const Case cases[] = {
      {"A B C", 4, 4},  // a space exactly at the target counts
      {"A B C", 3, 2},  {"A B C", 1, 0},  {"A B C", 99, 4}, {"ABC", 3, 0},
      {"", 5, 0},       {" AB", 1, 1},    {"A B C", 0, 0},  {"A B C", -3, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LastBreakAtOrBefore(c.text, c.target), c.position) << c.text << " @" << c.target;
}

TEST(QuotationLayout, SplitsDropTheBreakSpaceExceptAfterLineThreeOfFour) {
  auto three = SplitThreeLines("A STITCH IN TIME SAVES NINE MEN");
  ASSERT_TRUE(three);
  EXPECT_EQ(*three, (ThreeLines{"A STITCH IN", "TIME SAVES", "NINE MEN"}));

  auto four = SplitFourLines(
      "WHEN IN THE COURSE OF HUMAN EVENTS IT BECOMES NECESSARY FOR ONE PEOPLE TO DISSOLVE THE BANDS");
  ASSERT_TRUE(four);
  EXPECT_EQ(*four, (FourLines{"WHEN IN THE COURSE OF", "HUMAN EVENTS IT BECOMES",
                              "NECESSARY FOR ONE PEOPLE ", "TO DISSOLVE THE BANDS"}));

  EXPECT_FALSE(SplitThreeLines("OF WITH MORE IT COME NOT WAS NO"));
  // 75 characters: the only target is 22; after two breaks 32 are left,
  // fewer than 22 + 11 (after one break there would still be 53).
  EXPECT_FALSE(SplitFourLines(
      "BRIGHT MORNINGS COVER MANY OF A IN LANTERN WINDOW ARE SHADOW SMALL KINGDOMS"));
}

TEST(QuotationLayout, AlignmentTakesTheFirstPassingTrialElseTheLast) {
  // Column 2 is a space in line 1 and no way of padding the one-letter lines
  // puts a letter there, so every trial fails and the last one is taken.
  ThreeLines three = {"A CDE", "X", "Y"};
  EXPECT_EQ(AlignThreeLines(three), 5);
  EXPECT_EQ(three, (ThreeLines{"A CDE", "X    ", "    Y"}));

  FourLines four = {"A CDE", "X", "Y", "Z"};
  EXPECT_EQ(AlignFourLines(four), 5);
  EXPECT_EQ(four, (FourLines{"A CDE", "    X", "Y    ", "    Z"}));

  // Only trial 4 (centred, left, right) puts the A into column 2.
  ThreeLines lastPasses = {"A", "B C", "D E"};
  EXPECT_EQ(AlignThreeLines(lastPasses), 3);
  EXPECT_EQ(lastPasses, (ThreeLines{" A ", "B C", "D E"}));
}

TEST(EntryRules, AcceptedCharacters) {
  std::string accepted;
  for (int c = 0; c < 256; ++c)
    if (IsAcceptedCharacter(static_cast<char>(c))) accepted += static_cast<char>(c);
  EXPECT_EQ(accepted, " !'-.?ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
}

TEST(EntryRules, MessagesByCode) {
  EXPECT_EQ(EntryMessage(kLayoutTooShort), "The Quotation is too short. The minimum is 31 letters.");
  EXPECT_EQ(EntryMessage(kLayoutTooManySpaces), "The Acrostic has too many spaces. Try again or press Esc");
  EXPECT_EQ(EntryMessage(kLayoutWillNotLineUp),
            "The Acrostic will not line up correctly. Try again or press Esc");
  EXPECT_EQ(EntryMessage(kEntryBlankLine), "This line is used in the final Acrostic and cannot be left blank.");
  EXPECT_EQ(EntryMessage(0), "");
  EXPECT_EQ(EntryMessage(5), "");
}

TEST(EntryRules, UpperCaseEntriesTouchesOnlyTheQuotationLayoutAndPhrase) {
  puzzle::WorkRecord work = WithQuotation("a stitch in time saves nine men");
  ASSERT_EQ(LayoutQuotation(work), 0);
  work.layoutLines[3].assign("spare");
  work.hiddenPhrase.assign("proverbs!");
  work.acrostic.description.assign("a clue");
  work.acrostic.completionSentence.assign("kept as typed");
  UpperCaseEntries(work);
  EXPECT_EQ(work.quoteLine1.str(), "A STITCH IN TIME SAVES NINE MEN");
  EXPECT_EQ(LaidOut(work), (std::vector<std::string>{"A STITCH IN", " TIME SAVES", " NINE MEN  "}));
  EXPECT_EQ(work.layoutLines[3].str(), "SPARE");
  EXPECT_EQ(work.hiddenPhrase.str(), "PROVERBS!");
  EXPECT_EQ(work.acrostic.description.str(), "a clue");
  EXPECT_EQ(work.acrostic.completionSentence.str(), "kept as typed");
}

}  // namespace
}  // namespace oq::compose
