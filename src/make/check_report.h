// How --check tells one acrostic's outcome (make_check.h runs the check).
// An acrostic with other readings gets a verdict from the worst of them
// (reading_kinds.h) and a list of its changes (reading_alternatives.h), the
// worst first: for each the words it changes, the first few as the whole
// grid read row by row, the squares, and why it can be: the letters a column
// trades between its rows, or what it leaves over of the pools, which is
// where the hidden phrase's letters let it in. The text depends only on the
// outcome, never on how many workers searched, so a kept report diffs cleanly.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "compose/reading_batch.h"
#include "compose/word_list.h"

namespace oq::make {

struct ReportOptions {
  int limit = 50;                 // changes listed at most
  bool hidePunctuation = false;   // leave out the changes that only move punctuation
  double timeLimit = 10;          // the seconds each acrostic had, for the text
  double runTimeLimit = 0;        // the seconds the run had, for the text
  // The words' grades (WordTrie::GradeOf); none, or a list without grades:
  // every word is common.
  const compose::WordTrie* trie = nullptr;
  int commonGrade = 0;            // grades up to this are common words
};

// An other reading the author has judged no sensible one (an input file's
// allow: line): the words of a change as the report shows them, the
// reading's alone ("DOG / YOU") or with the quotation's ("YOU / DOG -> DOG /
// YOU"), in any case and spacing.
struct AllowedReading {
  int line = 0;
  std::string reading;
};

// The worst an acrostic's other readings are (reading_kinds.h).
enum class GridVerdict {
  kUnique,             // no other reading
  kUniqueGivenPhrase,  // every other reading exposed by the phrase, or allowed
  kWeak,               // the worst leaves the phrase's letters but needs a rare word
  kAmbiguous,          // one leaves the phrase's letters with common words only
  kUndecided,          // not searched to the end, and nothing worse than exposed found
  kNotChecked,         // the quotation itself does not read
};

// Writes the lines under an acrostic's heading, the verdict first.
GridVerdict ReportGrid(const compose::ReadingGrid& grid, const compose::GridCheck& check, const ReportOptions& options,
                       std::ostream& out, const std::vector<AllowedReading>& allowed = {});

}  // namespace oq::make
