// Grids for the reading search's tests: a grid from its rows, a plain
// enumeration of every way to fill one (no pruning, no graph), and seeded
// random grids with word lists small enough for that enumeration.
#pragma once

#include <algorithm>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "compose/reading_search.h"
#include "compose/word_list.h"
#include "support/seeded_random.h"

namespace oq::testing {

using Rows = std::vector<std::string>;

// The grid with each column's pool holding its own characters and then, for
// its blank squares, the characters of `phrase` in turn.
inline compose::ReadingGrid GridOf(const Rows& rows, const std::string& phrase = "") {
  compose::ReadingGrid grid{rows, {}};
  std::size_t next = 0;
  for (std::size_t c = 0; c < rows[0].size(); ++c) {
    std::string pool;
    for (const std::string& row : rows)
      pool += row[c] != ' ' ? row[c] : next < phrase.size() ? phrase[next++] : 'Q';
    grid.pools.push_back(pool);
  }
  return grid;
}

// Every distinct way to fill the grid from its pools whose tokens are made of
// `words`, found without any pruning.
inline std::set<Rows> AllReadings(const compose::ReadingGrid& grid, const std::set<std::string>& words) {
  const std::size_t columns = grid.pools.size();
  std::vector<std::vector<std::string>> fillings(columns);  // per column, top to bottom
  for (std::size_t c = 0; c < columns; ++c) {
    std::size_t letters = 0;
    for (const std::string& row : grid.quotation) letters += row[c] != ' ';
    std::string pool = grid.pools[c];
    std::sort(pool.begin(), pool.end());
    std::set<std::string> seen;
    do seen.insert(pool.substr(0, letters));
    while (std::next_permutation(pool.begin(), pool.end()));
    fillings[c].assign(seen.begin(), seen.end());
  }
  std::set<Rows> readings;
  std::vector<std::size_t> choice(columns, 0);
  while (true) {
    Rows rows = grid.quotation;
    for (std::size_t c = 0; c < columns; ++c) {
      std::size_t k = 0;
      for (std::string& row : rows)
        if (row[c] != ' ') row[c] = fillings[c][choice[c]][k++];
    }
    bool reads = true;
    for (const std::string& row : rows)
      for (const compose::RowToken& t : compose::TokensOfRow(row))
        for (const std::string& w : compose::WordsOfToken(
                 row.substr(static_cast<std::size_t>(t.start), static_cast<std::size_t>(t.length))))
          reads = reads && words.count(w);
    if (reads) readings.insert(rows);
    std::size_t c = 0;
    while (c < columns && ++choice[c] == fillings[c].size()) choice[c++] = 0;
    if (c == columns) break;
  }
  return readings;
}

// A grid of up to 4 rows and a few columns of A, B, C and punctuation, and a
// list of short words of the same letters.
struct RandomCase {
  compose::ReadingGrid grid;
  std::vector<std::string> list;
  // The list's words and the quotation's, which AllReadings takes.
  std::set<std::string> Words() const {
    std::set<std::string> words(list.begin(), list.end());
    for (const std::string& w : compose::QuotationWords(grid)) words.insert(w);
    return words;
  }
};

inline RandomCase NextRandomCase(Rng& rng) {
  const std::string squares = "AABBC.-'";
  const int rows = rng.Between(1, 4);
  const int columns = rng.Between(1, rows == 4 ? 3 : 5);
  Rows quotation(static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(columns), ' '));
  std::string phrase;
  for (std::string& row : quotation)
    for (char& ch : row)
      if (rng.Below(4) != 0) ch = squares[static_cast<std::size_t>(rng.Below(8))];
  for (int i = 0; i < rows * columns; ++i) phrase += squares[static_cast<std::size_t>(rng.Below(8))];
  RandomCase c{GridOf(quotation, phrase), {}};
  for (int i = rng.Below(12); i > 0; --i) {
    std::string w;
    for (int k = rng.Between(1, 3); k > 0; --k) w += "ABC"[rng.Below(3)];
    if (rng.Below(6) == 0) w.insert(1, "'");
    for (std::string& word : compose::WordsOfToken(w)) c.list.push_back(word);
  }
  return c;
}

}  // namespace oq::testing
