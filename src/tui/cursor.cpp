// The cursor's look is kept in scan lines, as the BIOS keeps it, so a shape
// read with ReadCursor and set again with SetCursorLines is exactly the one
// that was there; the console shows the nearest of its four looks.
#include "tui/cursor.h"

#include <cctype>

#include "platform/console.h"
#include "platform/text_output.h"

namespace oq::tui {

using platform::TheConsole;

void PlaceCursor(int column, int row) { platform::Crt().GotoXY(column, row); }

CursorState ReadCursor() {
  auto& s = TheConsole().Screen();
  return CursorState{s.CursorColumn(), s.CursorRow(), s.CursorStartLine(), s.CursorEndLine()};
}

void SetCursorLines(int startLine, int endLine) {
  TheConsole().Screen().SetCursorLines(startLine, endLine);
}

void HideCursor() { SetCursorLines(14, 0); }

void SetCursorShape(char letter) {
  switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'N':
      SetCursorLines(6, 7);
      break;
    case 'O':
      SetCursorLines(14, 0);
      break;
    case 'F':
      SetCursorLines(0, 7);
      break;
    case 'H':
      SetCursorLines(4, 6);
      break;
    default:
      break;
  }
}

void Beep() { TheConsole().Tone(220, 200); }

}  // namespace oq::tui
