// The grade is a function of the record alone, so that it is the same
// wherever the record is the same: on every machine, for any number of
// workers. Of a grid GradeGrid takes the view alone: the answer stored in
// it is what the solver is to find.
#include "compose/puzzle_grade.h"

#include <algorithm>

namespace oq::compose {

namespace {

int RuleGrade(DeductionRule rule) {
  switch (rule) {
    case DeductionRule::kLastLetter:
    case DeductionRule::kOnlyWord:
      return 1;
    case DeductionRule::kOneLetterFits:
    case DeductionRule::kOnlySquare:
      return 2;
    case DeductionRule::kPoolShare:
      return 3;
    case DeductionRule::kTrial:
      return 4;
  }
  return kHardestGrade;
}

}  // namespace

int GradeOf(const Deduction& deduction) {
  if (!deduction.finished || deduction.guesses > 0) return kHardestGrade;
  int grade = kEasiestGrade;
  for (int r = 0; r < kDeductionRules; ++r) {
    const auto rule = static_cast<DeductionRule>(r);
    if (deduction.Used(rule)) grade = std::max(grade, RuleGrade(rule));
  }
  if (deduction.choices >= kChoicesForGrade4)
    grade = std::max(grade, 4);
  else if (deduction.choices >= kChoicesForGrade3)
    grade = std::max(grade, 3);
  else if (deduction.choices >= kChoicesForGrade2)
    grade = std::max(grade, 2);
  if (deduction.totalRounds >= kRoundsForOneMore) grade = std::min(grade + 1, kHardestGrade - 1);
  return grade;
}

GridShape ShapeOf(const PuzzleView& view) {
  GridShape shape;
  shape.rows = static_cast<int>(view.squares.size());
  shape.columns = static_cast<int>(view.pools.size());
  for (int r = 0; r < shape.rows; ++r) {
    const std::string& row = view.squares[static_cast<std::size_t>(r)];
    int run = 0;
    for (int c = 0; c < static_cast<int>(row.size()); ++c) {
      if (row[static_cast<std::size_t>(c)] != kBlankSquare) {
        run = 0;
        continue;
      }
      ++shape.blankSquares;
      if (++run > shape.longestBlankRun) {
        shape.longestBlankRun = run;
        shape.runRow = r;
        shape.runColumn = c - run + 1;
      }
    }
  }
  for (int c = 0; c < shape.columns; ++c) {
    int letters = 0;
    for (const std::string& row : view.squares)
      letters += static_cast<std::size_t>(c) < row.size() && row[static_cast<std::size_t>(c)] == kLetterSquare;
    if (letters <= 1) shape.thinColumns.push_back(c);
  }
  return shape;
}

PuzzleGrade GradePuzzle(const PuzzleView& view, const KnownWords& words) {
  PuzzleGrade grade;
  grade.deduction = SolveByDeduction(view, words);
  grade.grade = GradeOf(grade.deduction);
  grade.shape = ShapeOf(view);
  return grade;
}

PuzzleGrade GradePuzzle(const PuzzleView& view, const WordTrie& words) { return GradePuzzle(view, KnownWords{words, 0}); }

PuzzleGrade GradeGrid(const ReadingGrid& grid, const WordTrie& words, int upToGrade) {
  return GradePuzzle(ViewOf(grid), KnownWords{words, upToGrade});
}

}  // namespace oq::compose
