// The check a record read from a puzzle file must pass before anything uses
// it. The creator writes only sound records, but a file a player is given may
// be damaged or made by hand: whatever passes here keeps every reader inside
// the cell arrays and on the 80x25 screen. Refusing a record is the caller's.
#pragma once

#include <string>

#include "puzzle/acrostic_record.h"

namespace oq::puzzle {

enum class RecordFault {
  kNone,
  kRows,            // rows is not 3 or 4
  kColumns,         // columns is not 1..38
  kTextLength,      // description or completion sentence longer than 50
  kOffScreen,       // a used cell drawn outside columns 1..80, rows 1..25
  kBadOrigin,       // a placed character whose origin is neither 0 nor a pool row in use
};

struct RecordCheck {
  RecordFault fault = RecordFault::kNone;
  // The cell at fault (column 1..38, row 1..8), 0 when the fault is no cell's.
  int column = 0;
  int row = 0;

  bool ok() const { return fault == RecordFault::kNone; }
  // A short English sentence for logs and tests, e.g. "cell 3,5 is off the screen".
  std::string Reason() const;
};

// Checks an acrostic record (not the header, whose size fields are 0).
RecordCheck CheckAcrostic(const AcrosticRecord& record);

}  // namespace oq::puzzle
