// How much an other reading of a grid matters to a solver. The letters left
// in the pools once the grid is filled spell the hidden phrase, column by
// column. A reading that uses other letters of some column than the
// quotation does leaves other letters over there, and the phrase shows it
// wrong; one that only moves each column's own letters between its rows
// leaves the phrase as it is, and nothing tells it from the quotation but
// its words. So an other reading is one of three kinds, and the worst of an
// acrostic's kinds is its verdict (the check's report, make/check_report.h).
#pragma once

#include <string>
#include <vector>

#include "compose/reading_alternatives.h"
#include "compose/reading_search.h"
#include "compose/word_list.h"

namespace oq::compose {

enum class ReadingKind {
  kAmbiguous,  // the phrase's letters left over, and every word common or the quotation's own
  kWeak,       // the phrase's letters left over, but a word is rare
  kExposed,    // other letters left over: the phrase tells it apart
};

// The readings that leave over exactly the quotation's letters: the paths of
// `graph` (a whole graph of `grid`) whose every column holds that column's
// letters of the quotation, in any of its rows. A graph of its own, pruned
// like the search's, so that AlternativesOf splits it into changes as well.
ReadingGraph SameLeftoverGraph(const ReadingGraph& graph, const ReadingGrid& grid);

// Whether the change keeps each column's letters, only moving them between rows.
bool LeavesSameLetters(const ReadingGrid& grid, const Alternative& alternative);

// The change from the quotation to a whole reading of the grid.
Alternative AlternativeOfReading(const ReadingGrid& grid, const std::vector<std::string>& reading);

struct RankedAlternative {
  Alternative alternative;
  ReadingKind kind = ReadingKind::kExposed;
  // The grade (WordTrie::GradeOf) of the rarest word of the tokens the change
  // makes, 0 when each is the quotation's own or the list has no grades, and
  // that word.
  int rarest = 0;
  std::string rarestWord;
  // For the order within a kind: the grade of the rarest of all those
  // words, the quotation's own counted too (a name of its own, not in the
  // list, as 0), and the sum of their grades, so that of two changes with
  // equally rare words the one with the commoner rest comes first.
  int plausibility = 0;
  int gradeSum = 0;
  // The groups of the whole graph's alternatives (their indices) it belongs
  // to: one, or several for a change that keeps the letters only because
  // changes of several groups that each leave others over are made together.
  std::vector<int> groups;
  // Its group was too large to be told apart: one of that group's first readings.
  bool toldApart = true;
};

// The kind and the grades of one change. Words of grade up to `commonGrade`
// are common; the quotation's own words always are.
RankedAlternative Classify(const ReadingGrid& grid, const Alternative& alternative, const WordTrie& trie,
                           int commonGrade);

// Worst first: by kind, then the most plausible first within a kind (the
// commonest rarest word, the fewest changed squares, the commonest words),
// then in reading order.
void SortWorstFirst(std::vector<RankedAlternative>& ranked);

// Every change of an acrostic once, worst first: `all` holds the changes of
// its whole graph, `same` those of its SameLeftoverGraph. A change of `all`
// that keeps the letters is taken from `same`, which also holds the
// readings that keep them only as several changes of `all` together.
std::vector<RankedAlternative> RankAlternatives(const ReadingGrid& grid, const ReadingAlternatives& all,
                                                const ReadingAlternatives& same, const WordTrie& trie,
                                                int commonGrade);

}  // namespace oq::compose
