// The text cursor: placement through the standard text output, its look in
// the BIOS's scan-line terms, the one-letter shapes the program uses, and the
// speaker's beep.
#pragma once

#include <cstdint>

namespace oq::tui {

struct CursorState {
  int column, row;           // screen position, from 1
  int startLine, endLine;  // scan lines as the BIOS gives them
};

// Relative to the standard text window.
void PlaceCursor(int column, int row);
CursorState ReadCursor();
void SetCursorLines(int startLine, int endLine);
void HideCursor();  // start line 14, end line 0

// "N" normal underline, "O" off, "F" full block, "H" half block; the letter's
// case does not matter and any other letter does nothing.
void SetCursorShape(char letter);

// A 220 Hz tone for 200 ms.
void Beep();

}  // namespace oq::tui
