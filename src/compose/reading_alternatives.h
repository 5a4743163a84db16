// An acrostic's other readings told the way an author can act on them. The
// readings of a grid are seldom many unrelated fillings: they are a few
// small changes (one letter for another, two words trading places) that can
// be made each on its own and together, so that seven such changes give over
// a hundred readings. This finds those changes from the reading graph
// (reading_search.h); the check's report prints them (make_check.h).
//
// Precisely: the squares where some reading differs from the quotation are
// split into groups, as finely as can be, such that the readings are exactly
// every way of choosing, for each group on its own, what its squares hold in
// one of the readings. The choices of a group other than the quotation's own
// are its alternatives. A group of one alternative is a change an author can
// weigh alone; a group of several holds changes that exclude or need one
// another, and any one of them may be taken. The readings other than the
// quotation number the product of (1 + alternatives) over the groups, less one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "compose/reading_search.h"

namespace oq::compose {

struct SquareChange {
  int row = 0;     // from 0
  int column = 0;  // from 0
  char from = ' ';  // the quotation's character
  char to = ' ';    // the reading's
};

struct Alternative {
  std::vector<SquareChange> changes;  // row by row, left to right
  // The rows read the same once . ! ? and ' are taken out of them: only
  // punctuation moved or changed.
  bool punctuationOnly = false;
};

struct AlternativeGroup {
  // Sorted by the squares they change, in reading order.
  std::vector<Alternative> alternatives;
  // The readings this group makes alone beside the quotation's squares: the
  // number of alternatives when they were told apart.
  std::uint64_t readings = 0;
  // False for a stretch of columns holding too many readings to be split
  // into groups in reasonable time; `alternatives` then holds its first few
  // readings' changes and `readings` the count of them all.
  bool toldApart = true;
};

struct ReadingAlternatives {
  // In the order of their first square, row by row.
  std::vector<AlternativeGroup> groups;
  // Readings other than the quotation's; kManyReadings when too many to count.
  std::uint64_t otherReadings = 0;
};

// The readings of a whole graph (its search complete) that holds the
// quotation; `grid` is the grid it was built for.
ReadingAlternatives AlternativesOf(const ReadingGraph& graph, const ReadingGrid& grid);

// The squares of `grid` with the alternative's changes made.
std::vector<std::string> WithAlternative(const ReadingGrid& grid, const Alternative& alternative);

}  // namespace oq::compose
