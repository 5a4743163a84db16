// The creator's working-file record in memory and its byte-exact codec: the
// quotation as typed, its laid-out lines, the complete acrostic (stored at
// displacement 258 exactly as a puzzle-file record), the hidden phrase and
// the deletion mark. The file operations are in work_file.h.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>

#include "puzzle/acrostic_record.h"

namespace oq::puzzle {

struct WorkRecord {
  FixedText<format::kQuoteLineLength> quoteLine1;
  FixedText<format::kQuoteLineLength> quoteLine2;
  std::array<FixedText<format::kLayoutLineLength>, 4> layoutLines{};  // layoutLines[i - 1] is line i
  AcrosticRecord acrostic;                     // bytes 258 to 2759
  FixedText<format::kHiddenPhraseLength> hiddenPhrase;
  uint8_t deleted = 0;
  bool operator==(const WorkRecord& o) const {
    return quoteLine1 == o.quoteLine1 && quoteLine2 == o.quoteLine2 && layoutLines == o.layoutLines &&
           acrostic == o.acrostic && hiddenPhrase == o.hiddenPhrase && deleted == o.deleted;
  }
};

// Readable form for test failures (record_print.cpp).
std::ostream& operator<<(std::ostream& os, const WorkRecord& record);

using WorkBytes = std::array<uint8_t, format::kWorkSize>;

void EncodeWork(const WorkRecord& record, uint8_t* out);
WorkBytes EncodeWork(const WorkRecord& record);
WorkRecord DecodeWork(const uint8_t* in);

}  // namespace oq::puzzle
