// The player's additions to the board of tui/board.h: the whole play screen
// in one call, the highlighted cell that serves as the cursor, the redrawing
// of one column after a move, and the key line on row 25. All read the
// working record; the moves that change it are letter_moves.h's.
#pragma once

namespace oq::player {

// The play screen from the working record as it stands: title frame, grid,
// pools and completion text, every cell in the normal colours.
void DrawPlayScreen();

// Cell (column 1..38, row 1..8) of the working record at its stored position,
// yellow on red while highlighted, else black on light grey. Written straight
// into the screen: the text cursor does not move.
void DrawCursorCell(int column, int row);

// Grid squares 1..rows and pool cells 5..4 + rows of one column.
void DrawColumn(int column);

// Every used grid square and pool cell loses its highlight. Draws nothing.
void ClearHighlights();

// Row 25: the function keys, "Train" in yellow on red while practice mode is on.
void DrawPlayKeyLine(bool practiceMode);

}  // namespace oq::player
