// oquilane-make --grade: how hard each acrostic of a file is to solve, from
// the deduction solver (compose/puzzle_grade.h), with the measures of its
// grid and the editor's warnings (compose/editor_lint.h); and the grade's
// line and heading that --check and --print show. Only printing is done here.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "compose/puzzle_grade.h"
#include "compose/word_list.h"
#include "make/make_commands.h"
#include "make/make_words.h"

namespace oq::make {

// What the solver needed, in a few words: "word tried, 9 rounds, 2 choices",
// "dead end at 11 of 34 squares"; "3 back" for choices taken back.
std::string GradeReason(const compose::PuzzleGrade& grade);

// --check's line under an acrostic's heading: "  grade 4: word tried, ...",
// for a grade made with the list words up to the common size
// (compose::GradeGrid, in --check's workers); the same as --grade's from
// CommonWords.
void WriteGradeLine(const compose::PuzzleGrade& grade, std::ostream& out);

// The arguments after "--grade"; returns the exit status. The grade knows
// the common words of the list the word options choose (make_words.h),
// looked for in `places`, alone: never an acrostic's own words, which are
// its answer's.
int RunGrade(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const WordPlaces& places);
int RunGrade(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

std::string GradeHelpText();

}  // namespace oq::make
