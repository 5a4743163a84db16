// The grade: its definition as a table of solver records, the measures of a
// grid's shape, hand-checked acrostics as the creator makes them, and the
// same grade for a grid whose stored answer is garbled, as the commands
// grade it.
#include "compose/puzzle_grade.h"

#include <gtest/gtest.h>

#include "compose/column_pools.h"
#include "compose/entry_rules.h"
#include "compose/random_generator.h"
#include "reading_grids.h"

namespace oq::compose {
namespace {

using oq::testing::Rows;

struct RecordCase {
  const char* what;
  std::array<int, kDeductionRules> rounds;
  int choices;
  int guesses;
  bool finished;
  int grade;
};

TEST(PuzzleGrade, FollowsFromTheSolversRecord) {
  const RecordCase cases[] = {
      {"only words", {0, 3, 0, 0, 0, 0}, 0, 0, true, 1},
      {"a last letter and words", {2, 5, 0, 0, 0, 0}, 0, 0, true, 1},
      {"a letter all words share", {0, 3, 1, 0, 0, 0}, 0, 0, true, 2},
      {"an only square", {1, 2, 0, 1, 0, 0}, 0, 0, true, 2},
      {"a pool shared out", {0, 2, 0, 0, 1, 0}, 0, 0, true, 3},
      {"a word tried", {0, 2, 1, 0, 0, 1}, 0, 0, true, 4},
      {"a choice by sense", {0, 3, 0, 0, 0, 0}, 1, 0, true, 2},
      {"three choices", {0, 3, 0, 0, 0, 0}, 3, 0, true, 3},
      {"six choices", {0, 3, 0, 0, 0, 0}, 6, 0, true, 4},
      {"fifteen rounds", {0, 15, 0, 0, 0, 0}, 0, 0, true, 2},
      {"fifteen rounds and a trial", {0, 14, 0, 0, 0, 1}, 0, 0, true, 4},
      {"a guess taken back", {0, 3, 0, 0, 0, 0}, 2, 1, true, 5},
      {"stopped", {0, 3, 0, 0, 0, 0}, 0, 0, false, 5},
  };
  for (const RecordCase& c : cases) {
    Deduction d;
    d.rounds = c.rounds;
    for (int n : c.rounds) d.totalRounds += n;
    d.choices = c.choices;
    d.guesses = c.guesses;
    d.finished = c.finished;
    EXPECT_EQ(GradeOf(d), c.grade) << c.what;
  }
}

TEST(PuzzleGrade, MeasuresTheGridsShape) {
  const PuzzleView view{{"#..#....", "#.......", "....####"}, {"A", "B", "C", "D", "E", "F", "G", "H"}};
  const GridShape shape = ShapeOf(view);
  EXPECT_EQ(shape.rows, 3);
  EXPECT_EQ(shape.columns, 8);
  EXPECT_EQ(shape.blankSquares, 7);
  EXPECT_EQ(shape.longestBlankRun, 4);
  EXPECT_EQ(shape.runRow, 2);
  EXPECT_EQ(shape.runColumn, 4);
  // Column 0 has one letter, every other column two or three.
  EXPECT_EQ(shape.thinColumns, (std::vector<int>{0}));
  EXPECT_EQ(ShapeOf(PuzzleView{{"##", "#."}, {"A", "B"}}).thinColumns, (std::vector<int>{0, 1}));
}

// The first acrostic of a run as the creator makes it.
ReadingGrid CreatorGrid(const std::string& quotation, const std::string& phrase) {
  puzzle::WorkRecord work;
  EXPECT_EQ(AcceptQuotation(work, quotation, ""), 0);
  BuildGridCells(work);
  AcceptHiddenPhrase(work, phrase);
  ResetRandom();
  FillColumnPools(work);
  ResetRandom();
  std::string problem;
  auto grid = GridFromRecord(work.acrostic, problem);
  EXPECT_TRUE(grid) << problem;
  return grid ? *grid : ReadingGrid{};
}

TEST(PuzzleGrade, HandCheckedAcrostics) {
  {
    // The second column's pool is O, O and O: one letter left. Then each
    // word is the one word of the list that its pools fit (ON and OR lack an
    // N or R under the O, TOE an E after it, DIVE a fifth column).
    const ReadingGrid err = CreatorGrid("To err is human to forgive divine.", "poet alexander pope");
    ASSERT_EQ(err.quotation, (Rows{"TO ERR IS      ", "       HUMAN TO", "FORGIVE DIVINE."}));
    const PuzzleGrade g = GradePuzzle(
        ViewOf(err), WordTrie({"TO", "ERR", "IS", "HUMAN", "FORGIVE", "DIVINE", "ON", "OR", "TOE", "DIVE"}, {}));
    EXPECT_EQ(g.deduction.grid, err.quotation);
    EXPECT_EQ(g.deduction.rounds, (std::array<int, kDeductionRules>{1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(g.grade, 1);
  }
  const ReadingGrid stitch = CreatorGrid("A stitch in time saves nine men", "proverbs");
  ASSERT_EQ(stitch.quotation, (Rows{"A STITCH IN", " TIME SAVES", " NINE MEN  "}));
  // Pools, left to right: PRA TON SII NTM EEI TVE MSC AHE RNV BIE SSN.
  {
    // A, STITCH, IN, SAVES and MEN are the only words their pools fit; the
    // third and fifth pools then have I and I, E and E left. TIME and NINE
    // both fit the two rows' first words, and which stands above the other
    // nothing tells: the reader chooses.
    const PuzzleGrade g =
        GradePuzzle(ViewOf(stitch), WordTrie({"A", "STITCH", "IN", "TIME", "SAVES", "NINE", "MEN"}, {}));
    EXPECT_TRUE(g.deduction.finished);
    EXPECT_EQ(g.deduction.choices, 1);
    EXPECT_TRUE(g.deduction.Used(DeductionRule::kLastLetter));
    EXPECT_EQ(g.grade, 2);
  }
  {
    // Without STITCH, SNITCH is the word that fits; it takes the N of the
    // fourth column, NINE no longer fits, and TIME above TIME needs two T
    // from the second column's T, O and N.
    const PuzzleGrade g =
        GradePuzzle(ViewOf(stitch), WordTrie({"A", "SNITCH", "IN", "TIME", "SAVES", "NINE", "MEN"}, {}));
    EXPECT_TRUE(g.deduction.contradiction);
    EXPECT_EQ(g.grade, 5);
  }
}

// The quotation's letters replaced, its shape and pools kept.
ReadingGrid Garbled(const ReadingGrid& grid) {
  ReadingGrid garbled = grid;
  for (std::string& row : garbled.quotation)
    for (char& c : row)
      if (c != ' ') c = c == 'Z' ? 'Q' : 'Z';
  return garbled;
}

TEST(PuzzleGrade, IsTheSameWithTheStoredAnswerGarbled) {
  {
    const ReadingGrid grid = CreatorGrid("To err is human to forgive divine.", "poet alexander pope");
    const ReadingGrid garbled = Garbled(grid);
    const WordTrie trie({"TO", "ERR", "IS", "HUMAN", "FORGIVE", "DIVINE", "ON", "OR", "TOE", "DIVE"}, {});
    const PuzzleGrade a = GradePuzzle(ViewOf(grid), trie), b = GradePuzzle(ViewOf(garbled), trie);
    EXPECT_EQ(a.grade, b.grade);
    EXPECT_EQ(a.deduction.grid, b.deduction.grid);
    EXPECT_EQ(a.deduction.rounds, b.deduction.rounds);
    EXPECT_EQ(a.deduction.grid, grid.quotation);
  }
  // The commands' grading, on a trie such as the check's: graded, with the
  // quotation's words as extra words, STITCH among them, which the list
  // lacks. Knowing it would let STITCH beside SNITCH finish the grid; the
  // grade is the dead end of the list's words alone, garbled or not.
  const ReadingGrid stitch = CreatorGrid("A stitch in time saves nine men", "proverbs");
  const ReadingGrid garbled = Garbled(stitch);
  const std::string text = "a\nsnitch\nin\ntime\nsaves\nnine\nmen\n" "ere\n";
  const PuzzleGrade alone = GradePuzzle(ViewOf(stitch), WordTrie(text.substr(0, 32), ListEntries::kGradedWords, {}));
  EXPECT_TRUE(alone.deduction.contradiction);
  for (const ReadingGrid* words : {&stitch, &garbled}) {
    const WordTrie trie(text, ListEntries::kGradedWords, QuotationWords(*words), {{32, 10}, {36, 60}});
    for (const ReadingGrid* grid : {&stitch, &garbled}) {
      const PuzzleGrade g = GradeGrid(*grid, trie, 10);
      EXPECT_EQ(g.grade, 5);
      EXPECT_EQ(g.deduction.grid, alone.deduction.grid);
      EXPECT_EQ(g.deduction.rounds, alone.deduction.rounds);
    }
  }
}

}  // namespace
}  // namespace oq::compose
