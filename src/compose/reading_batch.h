// Many grids searched side by side: up to a worker thread per core unless
// told otherwise, a time limit for each grid and one for the whole run, and the
// outcomes handed back in the grids' order whatever order they finish in, so
// that a report reads the same with one worker as with many. A worker runs a
// grid's search (reading_search.h) and then finds its alternatives
// (reading_alternatives.h); the trie is shared and only read.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "compose/puzzle_grade.h"
#include "compose/reading_alternatives.h"
#include "compose/reading_kinds.h"
#include "compose/reading_search.h"
#include "compose/word_list.h"

namespace oq::compose {

struct BatchLimits {
  int workers = 1;  // at most; all of them from the start unless byTheWork
  // Workers only as the work turns out to be worth them: the calling thread
  // checks the grids itself while what is left looks short, and starts the
  // others, as many as the work left keeps busy, once it no longer does. A
  // worker costs a thread, its memory and its caches' warming up, which a
  // file of a few quick grids never earns back.
  bool byTheWork = false;
  double gridSeconds = 10;  // each grid, from the start of its search
  double runSeconds = 0;    // the whole run, from the call; 0: no limit
  // Seconds on a clock that never goes back; every worker calls it.
  std::function<double()> seconds;
  // What the searches' tables and graphs may take together; the workers
  // share it out, so more workers do not mean more memory.
  std::size_t memoryBytes = std::size_t{48} << 20;
  // Each grid graded too, where given, with the list's words up to this
  // size (GradeGrid): in the worker, after the search, since a grade can
  // take as long as the search, and the calling thread only reports.
  std::optional<int> gradeUpTo;
};

enum class GridOutcome {
  kSearched,    // the search ended, or gave up at the grid's own limit
  kCutShort,    // the run's time was up during its search
  kNotStarted,  // the run's time was up before its turn
};

struct GridCheck {
  GridOutcome outcome = GridOutcome::kNotStarted;
  ReadingGraphResult search;
  // Found when the search is complete and the grid not unique: the changes
  // of all its readings, and those of the readings that leave over the
  // quotation's letters (reading_kinds.h).
  ReadingAlternatives alternatives;
  ReadingAlternatives sameLeftovers;
  std::optional<PuzzleGrade> grade;  // where the limits asked for one
};

// Fills the check's alternatives from its search when it is complete and
// found other readings.
void FindAlternatives(const ReadingGrid& grid, GridCheck& check);

// Calls `done` on the calling thread with each grid's index and check, in
// the order of `grids`, each as soon as it and those before it are done.
void CheckGrids(const std::vector<const ReadingGrid*>& grids, const WordTrie& trie, const BatchLimits& limits,
                const std::function<void(std::size_t, const GridCheck&)>& done);

}  // namespace oq::compose
