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

// The cursor hidden for as long as this lives, and its look given back after:
// for the waits of screens where nothing is typed. Only a field shows a
// cursor; anywhere else it would stand wherever the last write through the
// standard text output left it, in the shape the last field or list set on
// leaving.
class CursorHiddenWhileWaiting {
 public:
  CursorHiddenWhileWaiting();
  ~CursorHiddenWhileWaiting();
  CursorHiddenWhileWaiting(const CursorHiddenWhileWaiting&) = delete;
  CursorHiddenWhileWaiting& operator=(const CursorHiddenWhileWaiting&) = delete;

 private:
  CursorState saved_;
};

// A 220 Hz tone for 200 ms.
void Beep();

}  // namespace oq::tui
