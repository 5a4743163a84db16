// oquilane-make --grade: how hard each acrostic of a file is to solve, from
// the deduction solver (compose/puzzle_grade.h), with the measures of its
// grid and the editor's warnings (compose/editor_lint.h); and the grade's
// line and heading that --check and --print show. Only printing is done here.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "compose/puzzle_grade.h"
#include "compose/word_filter.h"
#include "compose/word_list.h"
#include "make/make_commands.h"

namespace oq::make {

// The words the grade is made with: the list at `path`, or the check's
// default list when `path` is empty, as --check reads it. A missing default
// list is no error when `quiet` is set: `trie` is then left empty.
bool LoadGradeWords(const std::string& path, compose::ListEntries entries, bool quiet,
                    std::unique_ptr<compose::WordTrie>& trie, std::string& shownPath, std::ostream& err);

// What the solver needed, in a few words: "word tried, 9 rounds, 2 choices",
// "dead end at 11 of 34 squares"; "3 back" for choices taken back.
std::string GradeReason(const compose::PuzzleGrade& grade);

// --check's line under an acrostic's heading: "  grade 4: word tried, ...".
void WriteGradeLine(const compose::ReadingGrid& grid, const compose::WordTrie& words, std::ostream& out);

// The arguments after "--grade"; returns the exit status.
int RunGrade(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

std::string GradeHelpText();

}  // namespace oq::make
