// How hard an acrostic is to solve: a grade from 1 to 5 made from what the
// deduction solver (deduction_solver.h) needed to fill its grid, and the
// measures of its shape that an editor looks at beside it. The commands that
// print them are oquilane-make's (make_grade.h).
#pragma once

#include <string>
#include <vector>

#include "compose/deduction_solver.h"

namespace oq::compose {

constexpr int kEasiestGrade = 1;
constexpr int kHardestGrade = 5;

// Choices the reader settles by sense from which on the grade is at least 2,
// 3 and 4; and the rounds from which it is one higher (at most 4).
constexpr int kChoicesForGrade2 = 1;
constexpr int kChoicesForGrade3 = 3;
constexpr int kChoicesForGrade4 = 6;
constexpr int kRoundsForOneMore = 15;

// The grade of a solver's record:
//   5  the deductions do not finish the grid: they stop at a dead end, or a
//      choice has to be taken back (a guess)
//   otherwise the highest of
//   1  with "one letter left" and "only word" alone
//   2  with "one letter fits" or "only square", or a choice by sense
//   3  with "pool shared out", or 3 choices
//   4  with "word tried", or 6 choices
//   and one more, at most 4, for 15 rounds or more.
int GradeOf(const Deduction& deduction);

// The measures of a grid's shape.
struct GridShape {
  int rows = 0;
  int columns = 0;
  int blankSquares = 0;
  // The longest run of blank squares along a row, and where it is (from 0).
  int longestBlankRun = 0;
  int runRow = 0;
  int runColumn = 0;
  // Columns (from 0) with at most one letter square: their pools are mostly
  // hidden-phrase letters.
  std::vector<int> thinColumns;
};
GridShape ShapeOf(const PuzzleView& view);

struct PuzzleGrade {
  int grade = kHardestGrade;
  Deduction deduction;
  GridShape shape;
};
PuzzleGrade GradePuzzle(const PuzzleView& view, const KnownWords& words);
PuzzleGrade GradePuzzle(const PuzzleView& view, const WordTrie& words);

// An acrostic's grade as the commands give it: from its view alone and the
// list words of `words` up to `upToGrade` (KnownWords). The quotation stored
// in the grid is never read, so a name or an old word the list lacks is one
// the solver must get from the pools, as a reader must.
PuzzleGrade GradeGrid(const ReadingGrid& grid, const WordTrie& words, int upToGrade = 0);

}  // namespace oq::compose
