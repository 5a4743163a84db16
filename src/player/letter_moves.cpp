// Letter moves, cursor moves and the hint's choice over the record.
#include "player/letter_moves.h"


#include "puzzle/record_format.h"
#include "tui/keyboard.h"

namespace oq::player {

using puzzle::AcrosticRecord;
using puzzle::Cell;
using puzzle::kBlankSquare;

namespace {

// Any (column, row) inside the cell arrays, whether in use or not.
Cell* ArrayCell(AcrosticRecord& record, int column, int row) {
  if (column < 1 || column > puzzle::format::kMaxColumns || row < 1 ||
      row > puzzle::format::kCellRows)
    return nullptr;
  return &record.cells[column - 1][row - 1];
}

bool ShowsLetter(const Cell& cell) { return cell.shown != ' ' && cell.shown != kBlankSquare; }

// Sends the letter on grid square `square` back to the pool cell its origin
// names. A square whose origin names no pool row in use is left as it is:
// the letter has nowhere to go, and dropping it would lose it.
bool TakeBack(AcrosticRecord& record, int column, Cell& square) {
  if (!IsPoolCell(record, column, square.origin)) return false;
  record.cells[column - 1][square.origin - 1].shown = square.shown;
  square.shown = ' ';
  square.origin = 0;
  return true;
}

void PutDown(Cell& square, PlayState& state) {
  square.shown = state.heldLetter;
  square.origin = static_cast<int16_t>(state.heldOrigin);
  state.heldLetter = kNothingHeld;
  state.heldOrigin = 0;
}

void PickUp(Cell& pool, PlayState& state) {
  state.heldLetter = pool.shown;
  state.heldOrigin = state.cursorRow;
  pool.shown = ' ';
}

int RowAfterVerticalMove(const AcrosticRecord& record, const PlayState& state, int step) {
  int row = state.cursorRow + step;
  if (row > state.maxRow) row = 1;
  if (row < 1) row = state.maxRow;
  // Grid row 4 does not exist in a three-row acrostic: the cursor steps over
  // it between the grid and the pools in either direction.
  if (UsedRows(record) == 3 && row == 4) row = step > 0 ? 5 : 3;
  return row;
}

int ColumnAfterHorizontalMove(const AcrosticRecord& record, const PlayState& state, int step) {
  int last = UsedColumns(record) < 1 ? 1 : UsedColumns(record);
  int column = state.cursorColumn + step;
  if (column < 1) column = last;
  if (column > last) column = 1;
  return column;
}

// Every cursor move: the old cell loses the highlight and the new one gets
// it. Letters never change columns, so with sendHeldHome the held letter
// goes back to its pool cell before the cursor leaves.
void MoveCursor(AcrosticRecord& record, PlayState& state, int column, int row, bool sendHeldHome,
                MoveEffect& effect) {
  SetCursorHighlight(record, state, false);
  effect.redraws.push_back({Redraw::kCell, state.cursorColumn, state.cursorRow});
  if (sendHeldHome && ReturnHeldLetter(record, state))
    effect.redraws.push_back({Redraw::kColumn, state.cursorColumn, 0});
  state.cursorColumn = column;
  state.cursorRow = row;
  SetCursorHighlight(record, state, true);
  effect.redraws.push_back({Redraw::kCell, state.cursorColumn, state.cursorRow});
}

void PickOrPut(AcrosticRecord& record, PlayState& state, MoveEffect& effect) {
  if (state.cursorRow <= 4) {
    effect.beep = !GridCellAction(record, state);
  } else {
    PoolCellAction(record, state);
  }
  effect.redraws.push_back({Redraw::kColumn, state.cursorColumn, 0});
}

}  // namespace

PlayCommand CommandOfKey(uint8_t code) {
  switch (code) {
    case tui::kKeySpace:
    case tui::kKeyEnter:
    case tui::kMouseLeftButton:
      return PlayCommand::kPickOrPut;
    case tui::kKeyDown:
    case tui::kMouseDown:
      return PlayCommand::kDown;
    case tui::kKeyUp:
    case tui::kMouseUp:
      return PlayCommand::kUp;
    case tui::kKeyLeft:
    case tui::kMouseLeft:
      return PlayCommand::kLeft;
    case tui::kKeyRight:
    case tui::kMouseRight:
      return PlayCommand::kRight;
    case tui::kKeyF1:
      return PlayCommand::kHelp;
    case tui::kKeyF2:
      return PlayCommand::kReset;
    case tui::kKeyF5:
      return PlayCommand::kPractice;
    case tui::kKeyF6:
      return PlayCommand::kHint;
    case tui::kKeyF7:
      return PlayCommand::kAuto;
    case tui::kKeyF9:
      return PlayCommand::kSave;
    case tui::kKeyEsc:
    case tui::kMouseRightButton:
    case tui::kKeyF10:
      return PlayCommand::kLeave;
    default:
      return PlayCommand::kNone;
  }
}

void PoolCellAction(AcrosticRecord& record, PlayState& state) {
  if (!IsPoolCell(record, state.cursorColumn, state.cursorRow)) return;
  Cell& pool = record.cells[state.cursorColumn - 1][state.cursorRow - 1];
  if (pool.shown == ' ') return;
  if (state.Holding()) ReturnHeldLetter(record, state);
  PickUp(pool, state);
}

bool GridCellAction(AcrosticRecord& record, PlayState& state) {
  if (!IsGridSquare(record, state.cursorColumn, state.cursorRow)) return true;
  Cell& square = record.cells[state.cursorColumn - 1][state.cursorRow - 1];
  if (square.shown == ' ') {
    if (!state.Holding()) return true;
    if (state.practiceMode && state.heldLetter != square.answer) return false;
    PutDown(square, state);
    return true;
  }
  if (!ShowsLetter(square)) return true;
  if (!state.Holding()) {
    if (state.practiceMode && square.shown == square.answer) return false;
    TakeBack(record, state.cursorColumn, square);
    return true;
  }
  // A swap may replace even a right letter: practice mode only judges the
  // letter that goes in.
  if (state.practiceMode && state.heldLetter != square.answer) return false;
  if (TakeBack(record, state.cursorColumn, square)) PutDown(square, state);
  return true;
}

bool ReturnHeldLetter(AcrosticRecord& record, PlayState& state) {
  if (!state.Holding()) return false;
  if (Cell* pool = ArrayCell(record, state.cursorColumn, state.heldOrigin)) {
    pool->shown = state.heldLetter;
  }
  state.heldLetter = kNothingHeld;
  state.heldOrigin = 0;
  return true;
}

void SetCursorHighlight(AcrosticRecord& record, const PlayState& state, bool on) {
  if (Cell* cell = ArrayCell(record, state.cursorColumn, state.cursorRow)) cell->highlight = on ? 1 : 0;
}

MoveEffect ApplyMoveKey(AcrosticRecord& record, PlayState& state, uint8_t code) {
  MoveEffect effect;
  PlayCommand command = CommandOfKey(code);
  switch (command) {
    case PlayCommand::kPickOrPut:
      PickOrPut(record, state, effect);
      break;
    case PlayCommand::kDown:
    case PlayCommand::kUp: {
      int row = RowAfterVerticalMove(record, state, command == PlayCommand::kDown ? 1 : -1);
      MoveCursor(record, state, state.cursorColumn, row, false, effect);
      break;
    }
    case PlayCommand::kLeft:
    case PlayCommand::kRight: {
      int column = ColumnAfterHorizontalMove(record, state, command == PlayCommand::kRight ? 1 : -1);
      MoveCursor(record, state, column, state.cursorRow, true, effect);
      break;
    }
    case PlayCommand::kPractice:
      state.practiceMode = !state.practiceMode;
      break;
    default:
      break;
  }
  return effect;
}

bool CellAtScreen(const AcrosticRecord& record, int screenColumn, int screenRow, int& column, int& row) {
  for (int c = 1; c <= UsedColumns(record); ++c) {
    for (int k = 1; k <= UsedRows(record); ++k) {
      for (int r : {k, 4 + k}) {
        const Cell& cell = record.cells[c - 1][r - 1];
        if (cell.screenColumn == screenColumn && cell.screenRow == screenRow) {
          column = c;
          row = r;
          return true;
        }
      }
    }
  }
  return false;
}

MoveEffect ApplyClick(AcrosticRecord& record, PlayState& state, int column, int row) {
  MoveEffect effect;
  if (!IsGridSquare(record, column, row) && !IsPoolCell(record, column, row)) return effect;
  const bool otherColumn = column != state.cursorColumn;
  // The letter is not carried across: it goes home, as on any move to
  // another column, and the square it was aimed at is left alone.
  const bool refused = otherColumn && state.Holding() && row <= 4;
  MoveCursor(record, state, column, row, otherColumn, effect);
  if (!refused) PickOrPut(record, state, effect);
  return effect;
}

int FindInPool(const AcrosticRecord& record, int column, uint8_t ch) {
  if (column < 1 || column > UsedColumns(record) || ch == ' ') return 0;
  for (int row = kFirstPoolRow; row <= LastPoolRow(record); ++row)
    if (record.cells[column - 1][row - 1].shown == ch) return row;
  return 0;
}

int ApplyHint(AcrosticRecord& record) {
  for (int row = 1; row <= UsedRows(record); ++row) {
    for (int column = 1; column <= UsedColumns(record); ++column) {
      Cell& square = record.cells[column - 1][row - 1];
      if (square.shown != ' ') continue;
      int poolRow = FindInPool(record, column, square.answer);
      if (poolRow == 0) continue;
      square.shown = square.answer;
      square.origin = static_cast<int16_t>(poolRow);
      record.cells[column - 1][poolRow - 1].shown = ' ';
      return column;
    }
  }
  return 0;
}

}  // namespace oq::player
