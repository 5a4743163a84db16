// A grid that no prefix pruning decides quickly: three rows whose last column
// only the quotation's own words can end, under a list in which every string
// of A and B of the right lengths is a word. Every other choice in the columns
// before lives on until that column, so deciding that the quotation is the
// only reading walks about 2 x 3^(n - 1) paths.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace oq::testing {

// The rows: n + 1 columns; the second row starts, the third ends, with a
// blank square. This is also how the creator lays out TrappedQuotation(n)
// for n of 10 and more.
inline std::vector<std::string> TrappedRows(int n) {
  const auto size = static_cast<std::size_t>(n);
  std::string third;
  for (int i = 0; i < n; ++i) third += i % 2 ? 'B' : 'A';
  return {std::string(size, 'B') + "X", " " + std::string(size - 1, 'A') + "Y", third + " "};
}

inline std::string TrappedQuotation(int n) {
  const std::vector<std::string> rows = TrappedRows(n);
  return rows[0] + " " + rows[1].substr(1) + " " + rows[2].substr(0, static_cast<std::size_t>(n));
}

// Every string of A and B of length n, and each with an A after it.
inline std::vector<std::string> TrappedWords(int n) {
  std::vector<std::string> words;
  for (int bits = 0; bits < (1 << n); ++bits) {
    std::string w;
    for (int i = 0; i < n; ++i) w += (bits >> i) & 1 ? 'B' : 'A';
    words.push_back(w);
    words.push_back(w + "A");
  }
  return words;
}

}  // namespace oq::testing
