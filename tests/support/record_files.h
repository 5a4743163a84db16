// Puzzle files and working files as bytes, built from records the way the
// program writes them, for the tests that write a file and then look at what
// the program makes of it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "puzzle/acrostic_record.h"
#include "puzzle/work_record.h"
#include "support/file_bytes.h"

namespace oq::testing {

// The records one after another, then `tail` bytes of 0xAA: a torn last record.
inline Bytes FileOf(const std::vector<puzzle::AcrosticRecord>& records, std::size_t tail = 0) {
  Bytes out;
  for (const puzzle::AcrosticRecord& r : records) {
    const puzzle::AcrosticBytes b = puzzle::EncodeAcrostic(r);
    out.insert(out.end(), b.begin(), b.end());
  }
  out.insert(out.end(), tail, 0xAA);
  return out;
}

// A puzzle file: the header, whose description holds `author`, then the
// acrostics.
inline Bytes PuzzleFileOf(const std::string& author, std::vector<puzzle::AcrosticRecord> acrostics) {
  puzzle::AcrosticRecord header;
  header.description = author;
  acrostics.insert(acrostics.begin(), header);
  return FileOf(acrostics);
}

inline Bytes FileOf(const std::vector<puzzle::WorkRecord>& records) {
  Bytes out;
  for (const puzzle::WorkRecord& r : records) {
    const puzzle::WorkBytes b = puzzle::EncodeWork(r);
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}

}  // namespace oq::testing
