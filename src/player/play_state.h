// What the play loop knows besides the record: the cursor, the held letter
// and practice mode, plus the bounded views of the record's size that every
// player routine loops over. The rules that change this state are in
// letter_moves.h; the loop that feeds them keys is play_loop.h.
#pragma once

#include <cstdint>

#include "puzzle/acrostic_record.h"

namespace oq::player {

constexpr uint8_t kNothingHeld = ' ';
constexpr int kFirstPoolRow = 5;

struct PlayState {
  int recordNumber = 0;  // acrostic of the open puzzle file, 1..200
  int cursorColumn = 1;  // 1..columns
  int cursorRow = kFirstPoolRow;  // grid row 1..rows or pool row 5..4 + rows
  int maxRow = 8;        // rows + 4
  uint8_t heldLetter = kNothingHeld;
  int heldOrigin = 0;    // pool row of cursorColumn the held letter came from; 0 when none
  bool practiceMode = false;

  bool Holding() const { return heldLetter != kNothingHeld; }
  bool operator==(const PlayState& o) const {
    return recordNumber == o.recordNumber && cursorColumn == o.cursorColumn &&
           cursorRow == o.cursorRow && maxRow == o.maxRow && heldLetter == o.heldLetter &&
           heldOrigin == o.heldOrigin && practiceMode == o.practiceMode;
  }
};

// The record's size as every player routine loops over it.
using puzzle::UsedColumns;
using puzzle::UsedRows;
int LastPoolRow(const puzzle::AcrosticRecord& record);  // 4 + UsedRows

// Whether (column, row) is a grid square or pool cell in use.
bool IsGridSquare(const puzzle::AcrosticRecord& record, int column, int row);
bool IsPoolCell(const puzzle::AcrosticRecord& record, int column, int row);

// The state play starts (and a reset or auto mode ends) in: cursor on the
// first pool cell of column 1, nothing held. Practice mode and the record
// number are the caller's.
void PutCursorHome(const puzzle::AcrosticRecord& record, PlayState& state);

}  // namespace oq::player
