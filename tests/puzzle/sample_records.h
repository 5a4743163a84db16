// Small sound acrostics for file tests, laid out at the screen positions the
// creator uses: grid squares from the given lines (a space is a blank square),
// each column's pool holding its characters (unscrambled, which no reader
// minds), all in the start position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "puzzle/acrostic_record.h"

namespace oq::testing {

inline puzzle::AcrosticRecord MakeAcrostic(const std::vector<std::string>& lines,
                                           const std::string& description = "A CLUE",
                                           const std::string& sentence = "THE END") {
  puzzle::AcrosticRecord r;
  int rows = static_cast<int>(lines.size());
  int columns = static_cast<int>(lines[0].size());
  r.rows = static_cast<int16_t>(rows);
  r.columns = static_cast<int16_t>(columns);
  r.description = description;
  r.completionSentence = sentence;
  for (int c = 1; c <= columns; ++c) {
    auto x = static_cast<uint8_t>((80 - 2 * columns) / 2 + 2 * c - 1);
    int k = 0;
    for (const std::string& line : lines) {
      ++k;
      char ch = line[static_cast<std::size_t>(c - 1)];
      puzzle::Cell& square = r.cell(c, k);
      square.screenColumn = x;
      square.screenRow = static_cast<uint8_t>(rows == 3 ? 3 + 2 * k : 2 + 2 * k);
      square.answer = static_cast<uint8_t>(ch);
      square.shown = ch == ' ' ? puzzle::kBlankSquare : static_cast<uint8_t>(' ');
      puzzle::Cell& pool = r.cell(c, 4 + k);
      pool.screenColumn = x;
      pool.screenRow = static_cast<uint8_t>(rows == 3 ? 9 + 2 * k : 10 + 2 * k);
      pool.answer = static_cast<uint8_t>(ch == ' ' ? 'Q' : ch);
      pool.shown = pool.answer;
    }
  }
  return r;
}

}  // namespace oq::testing
