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

void HideCursor() { TheConsole().Screen().SetShape(platform::CursorShape::Hidden); }

void SetCursorShape(char letter) {
  using platform::CursorShape;
  auto& screen = TheConsole().Screen();
  switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'N':
      screen.SetShape(CursorShape::Normal);
      break;
    case 'O':
      screen.SetShape(CursorShape::Hidden);
      break;
    case 'F':
      screen.SetShape(CursorShape::Block);
      break;
    case 'H':
      screen.SetShape(CursorShape::Half);
      break;
    default:
      break;
  }
}

CursorHiddenWhileWaiting::CursorHiddenWhileWaiting() : saved_(ReadCursor()) { HideCursor(); }

CursorHiddenWhileWaiting::~CursorHiddenWhileWaiting() { SetCursorLines(saved_.startLine, saved_.endLine); }

void Beep() { TheConsole().Tone(220, 200); }

}  // namespace oq::tui
