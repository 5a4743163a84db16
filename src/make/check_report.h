// How --check tells one acrostic's outcome (make_check.h runs the check).
// An acrostic with other readings is told as its groups of changes
// (reading_alternatives.h): for each change the words it changes, the
// squares, and what it leaves over of the pools, which is where the hidden
// phrase's letters let it in. The text depends only on the outcome, never on
// how many workers searched, so a kept report diffs cleanly.
#pragma once

#include <iosfwd>

#include "compose/reading_batch.h"

namespace oq::make {

struct ReportOptions {
  int limit = 50;                 // changes listed at most
  bool hidePunctuation = false;   // leave out the changes that only move punctuation
  double timeLimit = 10;          // the seconds each acrostic had, for the text
  double runTimeLimit = 0;        // the seconds the run had, for the text
};

// Writes the lines under an acrostic's heading; returns its exit status alone.
int ReportGrid(const compose::ReadingGrid& grid, const compose::GridCheck& check, const ReportOptions& options, std::ostream& out);

}  // namespace oq::make
