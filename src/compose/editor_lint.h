// An editor's warnings about a file of acrostics: what makes one easier than
// its grade says or tells the player too much, each with a line of advice.
// They look at the grid's shape (puzzle_grade.h), the hidden phrase and the
// completion sentence, and at the file as a whole for sentences used twice.
// oquilane-make --grade prints them (make_grade.h).
#pragma once

#include <string>
#include <vector>

#include "compose/puzzle_grade.h"

namespace oq::compose {

// Thresholds of the warnings.
constexpr int kLongBlankRun = 8;         // blank squares in a row
constexpr int kManyThinColumns = 4;      // columns with at most one letter
constexpr int kPhraseShareOfPools = 3;   // the phrase is one pool letter in this many, or more

struct LintEntry {
  int number = 0;  // the acrostic's, from 1
  GridShape shape;
  // The hidden phrase as the author wrote it; from a puzzle file, which
  // keeps it without its spaces, as stored (then `phraseSpaced` is false).
  std::string phrase;
  bool phraseSpaced = true;
  std::string sentence;  // the end of the completion sentence
};

enum class LintKind {
  kLongBlankRun,
  kThinColumns,
  kRepeatedSentence,
  kPhraseStartsWithBy,
  kPhraseRepeatsSentence,
  kPhraseFillsPools,
};

struct LintWarning {
  int acrostic = 0;
  LintKind kind = LintKind::kLongBlankRun;
  std::string problem;  // one line, without the acrostic's number
  std::string advice;   // one line
};

// The warnings of the entries of one file, by acrostic and then in the
// order of LintKind.
std::vector<LintWarning> LintAcrostics(const std::vector<LintEntry>& entries);

// The word as the repeat warning compares it: lower case, without a final
// 's and the endings -s, -es (after ch, sh, ss, x), -ed and -ing, and "open", "start", "began" and
// "begun" as "begin", which all say the same of a book or a play.
std::string WordStem(const std::string& word);

}  // namespace oq::compose
