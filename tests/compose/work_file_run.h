// What the creator must make of any working file, as the hostile-file tests
// and the fuzz targets check it: the files a Quit must leave, and the
// routines that rebuild an acrostic from a working record's fields. Nothing
// here depends on the test framework; a problem is a sentence, empty when
// there is none.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "compose/column_pools.h"
#include "compose/puzzle_build.h"
#include "compose/quotation_layout.h"
#include "puzzle/globals.h"
#include "puzzle/record_check.h"
#include "puzzle/work_file.h"
#include "puzzle/work_record.h"

namespace oq::compose::testing {

// What a Quit must leave: the whole records kept byte for byte (the header
// always, every other record unless marked deleted), and a puzzle file of
// their acrostics, whose texts are cut to their capacity. Nothing at all once
// no acrostic is left.
struct ExpectedQuit {
  std::vector<uint8_t> work;
  std::vector<uint8_t> puzzle;
  bool filesGone = false;
};

inline ExpectedQuit ExpectQuit(const std::vector<uint8_t>& file) {
  namespace format = puzzle::format;
  constexpr std::size_t kWork = format::kWorkSize;
  constexpr std::size_t kPuzzle = format::kAcrosticSize;
  ExpectedQuit e;
  const std::size_t whole = file.size() / kWork;
  std::size_t kept = 0;
  for (std::size_t n = 0; n < whole; ++n) {
    const uint8_t* r = file.data() + n * kWork;
    if (n > 0 && r[format::kDeleted] != 0) continue;
    ++kept;
    e.work.insert(e.work.end(), r, r + kWork);
    std::vector<uint8_t> acrostic(r + format::kEmbeddedAcrostic, r + format::kEmbeddedAcrostic + kPuzzle);
    for (std::size_t at : {format::kDescription, format::kCompletionSentence})
      acrostic[at] = std::min<uint8_t>(acrostic[at], 50);
    e.puzzle.insert(e.puzzle.end(), acrostic.begin(), acrostic.end());
  }
  e.filesGone = kept <= 1;
  return e;
}

struct Rebuilt {
  std::string problem;
  bool laidOut = false;  // the record's quotation lines passed the layout
};

// The routines that build an acrostic from a working record's fields, on the
// damaged record as it stands and after a fresh layout of its lines. Uses the
// shared WorkRecord buffer and working record.
inline Rebuilt RebuildRecord(const puzzle::WorkRecord& damaged) {
  namespace format = puzzle::format;
  Rebuilt result;
  auto fail = [&result](const std::string& problem) {
    result.problem = problem;
    return result;
  };
  try {
    puzzle::WorkRecord work = damaged;
    const int blanks = BlankCount(work);
    if (blanks < 0 || blanks > 4 * format::kMaxColumns) return fail("blank count " + std::to_string(blanks));
    BuildGridCells(work);
    FillColumnPools(work);
    BuildFillerRow(work);
    if (work.acrostic.fillerCount < 0 || work.acrostic.fillerCount > 38)
      return fail("filler count " + std::to_string(work.acrostic.fillerCount));

    puzzle::WorkRecordBuffer() = damaged;
    CopyToAcrosticRecord();
    if (puzzle::WorkingRecord().description.length > 50 || puzzle::WorkingRecord().completionSentence.length > 50)
      return fail("a text longer than its capacity reached the working record");

    puzzle::WorkRecord fresh = damaged;
    const int code = LayoutQuotation(fresh);
    if (code < kLayoutDone || code > kLayoutWillNotLineUp) return fail("layout code " + std::to_string(code));
    if (code != kLayoutDone) return result;
    result.laidOut = true;
    if (fresh.acrostic.rows != 3 && fresh.acrostic.rows != 4)
      return fail("laid out into " + std::to_string(fresh.acrostic.rows) + " rows");
    if (fresh.acrostic.columns < 1 || fresh.acrostic.columns > kMaxGridColumns)
      return fail("laid out into " + std::to_string(fresh.acrostic.columns) + " columns");
    for (int i = 0; i < fresh.acrostic.rows; ++i)
      if (fresh.layoutLines[static_cast<std::size_t>(i)].length != fresh.acrostic.columns)
        return fail("layout line " + std::to_string(i + 1) + " is not as long as the grid is wide");
    BuildGridCells(fresh);
    FillColumnPools(fresh);
    BuildFillerRow(fresh);
    // The texts are the damaged record's own; everything the layout and the
    // builds made must pass.
    const puzzle::RecordCheck check = puzzle::CheckAcrostic(fresh.acrostic);
    if (!check.ok() && check.fault != puzzle::RecordFault::kTextLength)
      return fail("the rebuilt acrostic fails the check: " + check.Reason());
  } catch (const std::exception& e) {
    return fail(std::string("rebuilding threw: ") + e.what());
  }
  return result;
}

}  // namespace oq::compose::testing
