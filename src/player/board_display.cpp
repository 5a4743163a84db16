// Play screen, cursor cell, column redraw and key line over the working record.
#include "player/board_display.h"

#include <string>

#include "player/play_state.h"
#include "puzzle/globals.h"
#include "puzzle/record_format.h"
#include "tui/board.h"
#include "tui/screen_writer.h"

namespace oq::player {

void DrawPlayScreen() {
  tui::DrawAuthorFrame();
  tui::DrawGrid();
  tui::DrawPools();
  tui::DrawCompletionText();
}

void DrawCursorCell(int column, int row) {
  if (column < 1 || column > puzzle::format::kMaxColumns || row < 1 || row > puzzle::format::kCellRows)
    return;
  const puzzle::Cell& cell = puzzle::WorkingRecord().cells[column - 1][row - 1];
  // The direct writer would wrap a column-0 cell onto the row above; a cell
  // that cannot be on the screen is simply not drawn.
  if (!puzzle::IsOnScreen(cell)) return;
  const bool lit = cell.highlight != 0;
  tui::ShowTextAt(cell.screenColumn, cell.screenRow, lit ? 14 : 0, lit ? 4 : 7,
                  std::string(1, static_cast<char>(cell.shown)));
}

void DrawColumn(int column) {
  const int rows = UsedRows(puzzle::WorkingRecord());
  for (int k = 1; k <= rows; ++k) {
    DrawCursorCell(column, k);
    DrawCursorCell(column, 4 + k);
  }
}

void ClearHighlights() {
  puzzle::AcrosticRecord& record = puzzle::WorkingRecord();
  const int columns = UsedColumns(record);
  const int rows = UsedRows(record);
  for (int c = 1; c <= columns; ++c)
    for (int k = 1; k <= rows; ++k) {
      record.cells[c - 1][k - 1].highlight = 0;
      record.cells[c - 1][4 + k - 1].highlight = 0;
    }
}

void DrawPlayKeyLine(bool practiceMode) {
  tui::ShowTextAt(1, 25, 15, 0, "     F1-Help  F2-Reset  F5-");
  if (practiceMode) {
    tui::ShowTextAt(28, 25, 14, 4, "Train");
  } else {
    tui::ShowTextAt(28, 25, 15, 0, "Train");
  }
  tui::ShowTextAt(33, 25, 15, 0, "  F6-Cheat  F7-Auto  F9-Save  F10/Esc-Quit      ");
}

}  // namespace oq::player
