// Acrostic records for the player's tests, built the way the creator builds
// them: grid squares and pool cells at their screen positions, each pool
// filled from its column in a chosen order with the hidden phrase's letters
// in place of the blanks, and the whole record in the start position.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "puzzle/acrostic_record.h"

namespace oq::player::testing {

// lines: rows 1..R of the laid-out quotation, all of one length C, a space for
// each blank square. poolOrders: for pool row p the grid row whose character
// it takes, one order per column, cycled from column 1 (empty: reverse grid
// order). hidden: one letter per blank square, used in the creator's walk
// order (column by column, pool rows top to bottom).
inline puzzle::AcrosticRecord MakeAcrostic(const std::vector<std::string>& lines,
                                           const std::string& hidden,
                                           std::vector<std::vector<int>> poolOrders = {},
                                           const std::string& description = "A TEST CLUE",
                                           const std::string& completion = "spell the answer.") {
  puzzle::AcrosticRecord record;
  const int rows = static_cast<int>(lines.size());
  const int columns = static_cast<int>(lines.front().size());
  record.rows = static_cast<int16_t>(rows);
  record.columns = static_cast<int16_t>(columns);
  record.description = description;
  record.completionSentence = completion;
  if (poolOrders.empty()) {
    std::vector<int> reverse;
    for (int r = rows; r >= 1; --r) reverse.push_back(r);
    poolOrders.push_back(reverse);
  }
  const int left = (80 - 2 * columns) / 2;
  std::size_t nextHidden = 0;
  for (int c = 1; c <= columns; ++c) {
    const std::vector<int>& order = poolOrders[(c - 1) % poolOrders.size()];
    for (int r = 1; r <= rows; ++r) {
      puzzle::Cell& square = record.cell(c, r);
      square.screenColumn = static_cast<uint8_t>(left + 2 * c - 1);
      square.screenRow = static_cast<uint8_t>(rows == 3 ? 3 + 2 * r : 2 + 2 * r);
      square.answer = static_cast<uint8_t>(lines[r - 1][c - 1]);
      square.shown = square.answer == ' ' ? puzzle::kBlankSquare : ' ';
    }
    for (int p = 1; p <= rows; ++p) {
      puzzle::Cell& pool = record.cell(c, 4 + p);
      pool.screenColumn = static_cast<uint8_t>(left + 2 * c - 1);
      pool.screenRow = static_cast<uint8_t>(rows == 3 ? 9 + 2 * p : 10 + 2 * p);
      uint8_t ch = static_cast<uint8_t>(lines[order[p - 1] - 1][c - 1]);
      if (ch == ' ') ch = static_cast<uint8_t>(hidden.at(nextHidden++));
      pool.answer = ch;
      pool.shown = ch;
    }
  }
  record.fillerCount = static_cast<int16_t>(hidden.size());
  for (std::size_t i = 0; i < hidden.size() && i < record.fillerRow.size(); ++i) {
    puzzle::Cell& entry = record.fillerRow[i];
    const int n = static_cast<int>(hidden.size());
    entry.screenColumn = static_cast<uint8_t>(2 * static_cast<int>(i + 1) - n + 38);
    entry.screenRow = 13;
    entry.answer = static_cast<uint8_t>(hidden[i]);
    entry.shown = entry.answer == ' ' ? puzzle::kBlankSquare : ' ';
  }
  return record;
}

// The creator's three-row example: 11 columns, 8 blank squares, the pools in
// the rotation of the six three-row orders starting with the first. Column 1
// reads A over two blanks (pool P, R, A); column 3 reads S, I, I (pool S, I, I).
inline puzzle::AcrosticRecord ThreeRowAcrostic() {
  return MakeAcrostic({"A STITCH IN", " TIME SAVES", " NINE MEN  "}, "PROVERBS",
                      {{3, 2, 1}, {2, 1, 3}, {1, 3, 2}, {3, 1, 2}, {2, 3, 1}, {1, 2, 3}},
                      "AN OLD SAYING", "tell you who said it.");
}

// Four rows, 8 columns, 11 blank squares, pools in grid order.
inline puzzle::AcrosticRecord FourRowAcrostic() {
  return MakeAcrostic({"TO BE OR", "NOT TO  ", " BE THAT", " IS IT  "}, "SHAKESPEARE",
                      {{1, 2, 3, 4}}, "A QUESTION", "name the writer.");
}

// The shown characters of one row of cells, columns 1..C.
inline std::string ShownRow(const puzzle::AcrosticRecord& record, int row) {
  std::string s;
  for (int c = 1; c <= record.columns; ++c) s += static_cast<char>(record.cell(c, row).shown);
  return s;
}

// The pool characters that a column still shows plus what its grid squares
// hold, sorted: equal to the sorted pool answers while no letter is lost.
inline std::string ColumnLetters(const puzzle::AcrosticRecord& record, int column, char held) {
  std::string s;
  for (int r = 1; r <= record.rows; ++r) {
    uint8_t g = record.cell(column, r).shown;
    if (g != ' ' && g != puzzle::kBlankSquare) s += static_cast<char>(g);
    uint8_t p = record.cell(column, 4 + r).shown;
    if (p != ' ') s += static_cast<char>(p);
  }
  if (held != ' ') s += held;
  std::sort(s.begin(), s.end());
  return s;
}

inline std::string PoolAnswers(const puzzle::AcrosticRecord& record, int column) {
  std::string s;
  for (int r = 1; r <= record.rows; ++r) s += static_cast<char>(record.cell(column, 4 + r).answer);
  std::sort(s.begin(), s.end());
  return s;
}

}  // namespace oq::player::testing
