// Cursor shapes mapped between scan lines and the console's four looks.
#include "tui/cursor.h"

#include <cctype>

#include "platform/console.h"
#include "platform/text_output.h"

namespace oq::tui {

using platform::CursorShape;
using platform::TheConsole;

namespace {

CursorShape ShapeFromLines(int start, int end) {
  if (start > end || (start & 0x20)) return CursorShape::Hidden;
  if (start == 0) return CursorShape::Block;
  if (start >= 6) return CursorShape::Normal;
  return CursorShape::Half;
}

}  // namespace

void PlaceCursor(int column, int row) { platform::Crt().GotoXY(column, row); }

CursorState ReadCursor() {
  auto& s = TheConsole().Screen();
  CursorState st{s.CursorColumn(), s.CursorRow(), 6, 7};
  switch (s.Shape()) {
    case CursorShape::Normal:
      break;
    case CursorShape::Hidden:
      st.startLine = 14;
      st.endLine = 0;
      break;
    case CursorShape::Block:
      st.startLine = 0;
      st.endLine = 7;
      break;
    case CursorShape::Half:
      st.startLine = 4;
      st.endLine = 6;
      break;
  }
  return st;
}

void SetCursorLines(int startLine, int endLine) {
  TheConsole().Screen().SetShape(ShapeFromLines(startLine, endLine));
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
