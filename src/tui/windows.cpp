// The window stack. Each entry keeps what its window covered: the cells of
// its rectangle (with the shadow's column and row), plus any cell that its
// drawing reached beyond them when a rectangle ran past the screen's edge and
// the direct writers carried on into the next row; and the cursor as it was.
#include "tui/windows.h"

#include <array>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "tui/keyboard.h"
#include "tui/screen_writer.h"
#include "tui/colours.h"

namespace oq::tui {

using platform::ScreenCell;
using platform::TheConsole;

namespace {

struct SavedWindow {
  std::vector<std::pair<int, ScreenCell>> cells;  // cell index, what was there
  int cursorColumn, cursorRow;
  int startLine, endLine;
};

struct WindowStack {
  std::vector<SavedWindow> open;
  // Opens refused for want of room; their closes must not close another.
  int refused = 0;
};

WindowStack& Stack() {
  static WindowStack stack;
  return stack;
}

int g_rows = platform::kScreenRows;

bool InRect(int index, int x1, int y1, int x2, int y2) {
  int column = index % platform::kScreenColumns + 1;
  int row = index / platform::kScreenColumns + 1;
  return column >= x1 && column <= x2 && row >= y1 && row <= y2;
}

}  // namespace

int ScreenRowCount() { return g_rows; }

void InitWindows() {
  Stack() = WindowStack{};
  g_rows = platform::kScreenRows;
}

int OpenWindowCount() { return static_cast<int>(Stack().open.size()); }

void OpenWindow(int x1, int y1, int x2, int y2, int fg, int bg, int style) {
  auto& stack = Stack();
  if (OpenWindowCount() >= kMaxWindows) {
    ++stack.refused;
    return;
  }
  auto& screen = TheConsole().Screen();
  SavedWindow w;
  w.cursorColumn = screen.CursorColumn();
  w.cursorRow = screen.CursorRow();
  w.startLine = screen.CursorStartLine();
  w.endLine = screen.CursorEndLine();
  std::array<ScreenCell, platform::kScreenCells> before;
  for (int i = 0; i < platform::kScreenCells; ++i) before[i] = screen.CellAt(i);

  bool shadowed = style >= 5 && style <= 9;
  bool shadow = shadowed && x1 > 1;
  FilledBox(x1, y1, x2, y2, fg, bg, shadowed ? style - 5 : style);
  if (shadow) {
    for (int r = y1 + 1; r <= y2 + 1; ++r) ShowTextAt(x1 - 1, r, kDarkGrey, kBlack, "\xDB");
    ShowTextAt(x1, y2 + 1, kDarkGrey, kBlack, CharRun(x2 - x1 - 1, 219));
  }

  int sx1 = shadow ? x1 - 1 : x1;
  int sy2 = shadow ? y2 + 1 : y2;
  for (int i = 0; i < platform::kScreenCells; ++i)
    if (InRect(i, sx1, y1, x2, sy2) || screen.CellAt(i) != before[i]) w.cells.emplace_back(i, before[i]);
  stack.open.push_back(std::move(w));
}

void CloseWindow() {
  auto& stack = Stack();
  if (stack.refused > 0) {
    --stack.refused;
    return;
  }
  if (stack.open.empty()) return;
  SavedWindow w = std::move(stack.open.back());
  stack.open.pop_back();
  auto& screen = TheConsole().Screen();
  for (const auto& [index, cell] : w.cells) screen.SetCell(index, cell.ch, cell.attr);
  screen.SetCursor(w.cursorColumn, w.cursorRow);
  screen.SetCursorLines(w.startLine, w.endLine);
}

void PopupMessage(int x, int y, int fg, int bg, int style, const std::string& text) {
  std::string t = text.size() > 80 ? text.substr(0, 80) : text;
  int length = static_cast<int>(t.size());
  OpenWindow(x, y, x + length + 1, y + 2, fg, bg, style);
  ShowTextAt(x + 1, y + 1, fg, bg, t);
  GetKeyOnce();
  CloseWindow();
}

void FillArea(int x1, int y1, int x2, int y2, int fg, int bg, uint8_t ch) {
  RecolorArea(x1, y1, x2, y2, fg, bg);
  for (int r = y1; r <= y2; ++r) PutChars(x1, r, CharRun(x2 - x1 + 1, ch));
}

}  // namespace oq::tui
