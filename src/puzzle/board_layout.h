// Where the board stands on the 80-column page, and the fixed lines under its
// pools: what the screens (tui/board.h) and the printed page
// (make/make_print.h) both draw, so that a printed board lines up with the
// one on the screen.
#pragma once

namespace oq::puzzle {

// Column of the left edge of the frame of a board `columns` wide; the board
// is centred on the 80 columns.
int BoardFrameLeft(int columns);

// The two fixed lines over the completion sentence.
extern const char kCompletionLine1[];
extern const char kCompletionLine2[];

}  // namespace oq::puzzle
