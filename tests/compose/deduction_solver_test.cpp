// The deduction solver: each rule on a grid made for it (the rules alone, no
// choices, so the grid shows what they reached), how a row's word reads
// (punctuation, hyphens, 'S), choices and a guess taken back, the common
// words of a trie that holds more, grids of no usable shape, and the
// solver's blindness to the answer.
#include "compose/deduction_solver.h"

#include <gtest/gtest.h>

#include "reading_grids.h"

namespace oq::compose {
namespace {

using oq::testing::GridOf;
using oq::testing::Rows;

Deduction Solve(const ReadingGrid& grid, const std::vector<std::string>& list, int maxChoices = 0) {
  DeductionLimits limits;
  limits.maxChoices = maxChoices;
  return SolveByDeduction(ViewOf(grid), WordTrie(list, {}), limits);
}

// The rounds of each rule, in the order of DeductionRule.
using RuleRounds = std::array<int, kDeductionRules>;

struct RuleCase {
  const char* name;
  Rows rows;
  std::string phrase;  // the pools' letters for the blank squares, column by column
  std::vector<std::string> list;
  Rows reached;  // what the rules alone fill
  RuleRounds rounds;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class DeductionRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(DeductionRules, ReachWhatTheGridWasMadeFor) {
  const RuleCase& c = GetParam();
  const Deduction d = Solve(GridOf(c.rows, c.phrase), c.list);
  EXPECT_EQ(d.grid, c.reached);
  EXPECT_EQ(d.rounds, c.rounds);
  EXPECT_FALSE(d.contradiction);
  EXPECT_EQ(d.choices, 0);
  bool whole = true;
  for (const std::string& row : c.reached) whole = whole && row.find(Deduction::kUnfilled) == std::string::npos;
  EXPECT_EQ(d.finished, whole);
}

INSTANTIATE_TEST_SUITE_P(
    Grids, DeductionRules,
    ::testing::Values(
        // Each pool holds one kind of letter; no word is known.
        RuleCase{"LastLetter", {"EE", "E "}, "E", {}, {"EE", "E "}, {1, 0, 0, 0, 0, 0}},
        // CAT is the one list word of C or X, A or Y, T or Z.
        RuleCase{"OnlyWord", {"CAT", "   "}, "XYZ", {"CAT", "DOG"}, {"CAT", "   "}, {0, 1, 0, 0, 0, 0}},
        // BAT, CAT and BET all end in T; which of them it is stays open.
        RuleCase{"OneLetterFits", {"BAT", "   "}, "CEG", {"BAT", "CAT", "BET"}, {"__T", "   "}, {0, 0, 1, 0, 0, 0}},
        // The middle column's pool is X, Y and Z. The top word fits X or Y
        // there (AX, AY, CY), the second Y or Z (YB, ZB, ZD), the bottom one,
        // of one letter, Y or Z: X can only go to the top, and then the top
        // word is AX.
        RuleCase{"OnlySquare",
                 {"AX ", " YB", " Z "},
                 "CCDD",
                 {"AX", "AY", "CY", "YB", "ZB", "ZD", "Y", "Z"},
                 {"AX ", " __", " _ "},
                 {0, 1, 0, 1, 0, 0}},
        // The middle column's pool is W, X, Y and Z. The two top words take
        // X or Y there, so between them they take both: the two bottom words,
        // which fit W, X or Z, cannot have X. No square is filled by it.
        RuleCase{"PoolShare",
                 {"AX ", "BY ", " WC", " ZD"},
                 "QQQQ",
                 {"AX", "AY", "BX", "BY", "WC", "ZD", "XC", "WD", "ZC"},
                 {"__ ", "__ ", " __", " __"},
                 {0, 0, 0, 0, 1, 0}},
        // C is the only word of one letter the right pool fits; the bottom
        // word starts with E whether it is EEE or ECC. Then AC or CE in the
        // middle and EEE or ECC at the bottom fit every pool; but CE leaves
        // only C in the right pool for the bottom word, ECC, which needs the
        // middle pool's one C that CE took; and ECC likewise leaves CE no C.
        RuleCase{"Trial",
                 {"  C", " AC", "EEE"},
                 "ABC",
                 {"AC", "C", "EEE", "ECC", "EAA", "BAA", "CE", "EEB"},
                 {"  C", " AC", "EEE"},
                 {0, 2, 1, 0, 0, 1}}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

// A row's word reads as words of the list apart by hyphens, with punctuation
// around them and 'S after them; and nothing else.
TEST(DeductionSolver, ReadsPunctuationHyphensAndPossessives) {
  struct Case {
    Rows rows;
    std::vector<std::string> list;
    Rows reached;
  } cases[] = {
      {{"WORLD'S", "       "}, {"WORLD"}, {"WORLD'S", "       "}},
      {{"HORSE!", "      "}, {"HORSE"}, {"HORSE!", "      "}},
      {{"WELL-DONE", "         "}, {"WELL", "DONE"}, {"WELL-DONE", "         "}},
      {{"DON'T", "     "}, {"DON'T"}, {"DON'T", "     "}},
      // Q takes no S after an apostrophe, and no word the list has.
      {{"WORLD'Q", "       "}, {"WORLD"}, {"______Q", "       "}},
  };
  for (const Case& c : cases) {
    // Every blank square's pool letter is a Q, which no list word has.
    const Deduction d = Solve(GridOf(c.rows, std::string(c.rows[0].size(), 'Q')), c.list);
    EXPECT_EQ(d.grid, c.reached) << c.rows[0];
  }
}

TEST(DeductionSolver, ChoosesWhereTheListLeavesWordsAlike) {
  // ALL and ELL both fit, and nothing tells them apart: a choice, the first
  // of them, and the grid is finished.
  const ReadingGrid grid = GridOf({"ALL", "   "}, "EQQ");
  const Deduction rulesOnly = Solve(grid, {"ALL", "ELL"});
  EXPECT_FALSE(rulesOnly.finished);
  EXPECT_EQ(rulesOnly.grid, (Rows{"_LL", "   "}));
  const Deduction chosen = Solve(grid, {"ALL", "ELL"}, 10);
  EXPECT_TRUE(chosen.finished);
  EXPECT_EQ(chosen.choices, 1);
  EXPECT_EQ(chosen.guesses, 0);
  EXPECT_EQ(chosen.grid, (Rows{"ALL", "   "}));
}

// Found by a search of small random grids: no rule finds anything at the
// start, and of the choices one leads to a dead end only after later
// choices, where it is taken back. The grid has other readings than its own,
// and the first the choices reach is one with the top row moved down.
ReadingGrid GuessGrid() { return {{"DAC", "EAD", "ADB", "D  "}, {"DEAD", "AADE", "CDBC"}}; }
const std::vector<std::string> kGuessList = {"ADB", "D",  "DAC", "EAD", "ADE", "BCE", "BDC", "DB", "EB", "A",
                                             "DD",  "EAA", "AD", "E",   "B",   "BB",  "EEC", "DBE"};

TEST(DeductionSolver, TakesBackAChoiceThatLeadsToADeadEnd) {
  const Deduction d = Solve(GuessGrid(), kGuessList, 200);
  EXPECT_TRUE(d.finished);
  EXPECT_GE(d.guesses, 1);
  EXPECT_EQ(d.grid, (Rows{"ADB", "DAC", "EAD", "D  "}));
  // Without room for choices nothing is filled.
  const Deduction stopped = Solve(GuessGrid(), kGuessList, 0);
  EXPECT_FALSE(stopped.finished);
  EXPECT_FALSE(stopped.contradiction);
  EXPECT_EQ(stopped.totalRounds, 0);
  EXPECT_EQ(stopped.filledSquares, 0);
}

TEST(DeductionSolver, AWordOutsideTheListCanMisleadTheRules) {
  // ZAP is not in the list, and ZIP is the one word that fits: the rules
  // take it, and the pool of the middle column is then short of an I for
  // the bottom word.
  const Deduction d = Solve(GridOf({"ZAP", " I "}, "QQ"), {"ZIP", "I"});
  EXPECT_TRUE(d.contradiction);
  EXPECT_FALSE(d.finished);
}

TEST(DeductionSolver, KnowsTheCommonWordsAloneNotTheQuotations) {
  // As above, in a trie such as the check's: ZAP is the quotation's word
  // (an extra word) and a rare list word. Only once the grade known takes
  // the rare words in can the bottom word's I leave the middle pool's A to
  // the top word, which then reads ZAP.
  const ReadingGrid grid = GridOf({"ZAP", " I "}, "QQ");
  const std::string text = "zip\ni\n" "zap\n";
  const WordTrie trie(text, ListEntries::kGradedWords, {"ZAP", "I"}, {{6, 10}, {10, 50}});
  EXPECT_TRUE(SolveByDeduction(ViewOf(grid), KnownWords{trie, 10}).contradiction);
  const Deduction rare = SolveByDeduction(ViewOf(grid), KnownWords{trie, 50});
  EXPECT_TRUE(rare.finished);
  EXPECT_EQ(rare.grid, grid.quotation);
  // A trie's extra words are no list words, whatever grade is known.
  EXPECT_TRUE(SolveByDeduction(ViewOf(grid), WordTrie({"ZIP", "I"}, {"ZAP"})).contradiction);
}

TEST(DeductionSolver, GivesUpAfterItsWork) {
  DeductionLimits limits;
  limits.maxWork = 1;
  const Deduction d = SolveByDeduction(ViewOf(GuessGrid()), WordTrie(kGuessList, {}), limits);
  EXPECT_TRUE(d.gaveUp);
  EXPECT_FALSE(d.finished);
  EXPECT_FALSE(SolveByDeduction(ViewOf(GuessGrid()), WordTrie(kGuessList, {})).gaveUp);
}

TEST(DeductionSolver, GridsOfNoShapeGiveAnEmptyRecord) {
  const WordTrie trie({"A"}, {});
  EXPECT_FALSE(SolveByDeduction(PuzzleView{}, trie).finished);
  EXPECT_FALSE(SolveByDeduction(PuzzleView{{"..", "."}, {"AB", "CD"}}, trie).finished);
  EXPECT_TRUE(SolveByDeduction(PuzzleView{{"."}, {"A"}}, trie).finished);
}

TEST(DeductionSolver, NeverReadsTheAnswer) {
  // The same shape and pools with the squares' characters garbled: the view
  // is the same, and so is everything the solver finds.
  ReadingGrid grid = GridOf({"  C", " AC", "EEE"}, "ABC");
  ReadingGrid garbled = grid;
  for (std::string& row : garbled.quotation)
    for (char& c : row)
      if (c != ' ') c = 'Q';
  const std::vector<std::string> list = {"AC", "C", "EEE", "ECC", "CE"};
  const Deduction a = Solve(grid, list, 10), b = Solve(garbled, list, 10);
  EXPECT_EQ(a.grid, b.grid);
  EXPECT_EQ(a.rounds, b.rounds);
  EXPECT_EQ(a.grid, grid.quotation);
}

}  // namespace
}  // namespace oq::compose
