// The acrostic board drawn from the working record: the title frame naming
// the author, the clue, the grid and the pools as one box divided by a double
// line, and the completion text under it. The player and the creator's
// previews both draw with these; the player's cursor cell and key line are
// player/board_display.h's.
#pragma once

#include "puzzle/acrostic_record.h"
#include "puzzle/board_layout.h"

namespace oq::tui {

// The frames a board is made of.
enum BoardFrameKind { kGridFrame = 1, kPoolFrame = 2 };

// The title frame " This ACROSTIC was created by <author> ", rows 1 to 24,
// shaded inside. The text colours are yellow on blue afterwards.
void DrawAuthorFrame();

// The frame of the grid or of the pools for `columns` x `rows`, in black on
// light grey, which also become the text colours. The pool frame's top line
// replaces the grid frame's bottom line. Sizes beyond the cell arrays (38
// columns, 4 rows) are cut to them.
void DrawBoardFrame(int columns, int rows, int kind);

// What a grid square shows when drawn: what the player has placed, or the
// answer (a solid block for a blank square), as the creator shows a grid.
enum GridFace { kShownFace, kAnswerFace };

// Grid frame, clue and grid squares of `record`.
void DrawGridOf(const puzzle::AcrosticRecord& record, GridFace face);
// The same of the working record as the player sees it.
void DrawGrid();
// Pool frame and pool cells of the working record. Highlights are not drawn.
void DrawPools();
// The three lines under the pools: the two of puzzle/board_layout.h and the
// completion sentence.
void DrawCompletionText();

}  // namespace oq::tui
