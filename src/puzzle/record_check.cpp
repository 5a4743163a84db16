// What CheckAcrostic looks at is exactly what the player trusts: the grid's
// size (it indexes the cell array with it), every used cell's screen position
// (it draws there) and the origin of a placed character (a letter going back to
// its pool is written into cell (column, origin)).
#include "puzzle/record_check.h"

namespace oq::puzzle {

namespace {

RecordCheck Fault(RecordFault fault, int column = 0, int row = 0) {
  RecordCheck check;
  check.fault = fault;
  check.column = column;
  check.row = row;
  return check;
}

}  // namespace

RecordCheck CheckAcrostic(const AcrosticRecord& record) {
  if (record.rows != 3 && record.rows != 4) return Fault(RecordFault::kRows);
  if (record.columns < 1 || record.columns > format::kMaxColumns) return Fault(RecordFault::kColumns);
  if (record.description.length > 50 || record.completionSentence.length > 50)
    return Fault(RecordFault::kTextLength);
  for (int c = 1; c <= record.columns; ++c) {
    for (int r = 1; r <= record.rows; ++r) {
      if (!IsOnScreen(record.cell(c, r))) return Fault(RecordFault::kOffScreen, c, r);
      if (!IsOnScreen(record.cell(c, 4 + r))) return Fault(RecordFault::kOffScreen, c, 4 + r);
    }
  }
  for (int c = 1; c <= record.columns; ++c) {
    for (int r = 1; r <= record.rows; ++r) {
      const Cell& square = record.cell(c, r);
      bool placed = square.shown != ' ' && square.shown != kBlankSquare;
      // Origin 0 is a letter from no pool cell, as a hint may place when the
      // pool lacks it: taking it back leaves it where it is, and the reset
      // rebuilds the start from the answers. Any other row outside the pools
      // would send a letter into a cell that is not its pool's.
      bool fromNoPool = square.origin == 0;
      if (placed && !fromNoPool && (square.origin < 5 || square.origin > 4 + record.rows))
        return Fault(RecordFault::kBadOrigin, c, r);
    }
  }
  return RecordCheck{};
}

std::string RecordCheck::Reason() const {
  std::string where = "cell " + std::to_string(column) + "," + std::to_string(row);
  switch (fault) {
    case RecordFault::kNone:
      return "the record is sound";
    case RecordFault::kRows:
      return "the number of rows is not 3 or 4";
    case RecordFault::kColumns:
      return "the number of columns is not 1 to 38";
    case RecordFault::kTextLength:
      return "a text is longer than its field";
    case RecordFault::kOffScreen:
      return where + " is off the screen";
    case RecordFault::kBadOrigin:
      return where + " shows a character from no pool cell";
  }
  return "unknown fault";
}

}  // namespace oq::puzzle
