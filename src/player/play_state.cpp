// Grid and pool cells in use, and the cursor's home position.
#include "player/play_state.h"

namespace oq::player {

// Tests cells and places the cursor against the clamped record size, so a damaged row count cannot
// lead outside the cell arrays.
int LastPoolRow(const puzzle::AcrosticRecord& record) { return 4 + UsedRows(record); }

bool IsGridSquare(const puzzle::AcrosticRecord& record, int column, int row) {
  return column >= 1 && column <= UsedColumns(record) && row >= 1 && row <= UsedRows(record);
}

// With 3 rows in use the pool is rows 5 to 7, and row 4 is neither grid nor pool.
bool IsPoolCell(const puzzle::AcrosticRecord& record, int column, int row) {
  return column >= 1 && column <= UsedColumns(record) && row >= kFirstPoolRow &&
         row <= LastPoolRow(record);
}

void PutCursorHome(const puzzle::AcrosticRecord& record, PlayState& state) {
  state.cursorColumn = 1;
  state.cursorRow = kFirstPoolRow;
  state.maxRow = LastPoolRow(record);
  state.heldLetter = kNothingHeld;
  state.heldOrigin = 0;
}

}  // namespace oq::player
