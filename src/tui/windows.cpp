// The window stack: each entry keeps the rectangle it covered.
#include "tui/windows.h"

#include <algorithm>
#include <vector>

#include "platform/console.h"
#include "tui/keyboard.h"
#include "tui/screen_writer.h"

namespace oq::tui {

using platform::ScreenCell;
using platform::TheConsole;

namespace {

struct SavedWindow {
  int x1, y1, x2, y2;  // the saved rectangle, clipped to the screen
  std::vector<ScreenCell> cells;
  int cursorColumn, cursorRow;
  platform::CursorShape shape;
};

std::vector<SavedWindow>& Stack() {
  static std::vector<SavedWindow> stack;
  return stack;
}

int g_rows = 25;

}  // namespace

int ScreenRowCount() { return g_rows; }

void InitWindows() {
  Stack().clear();
  g_rows = platform::kScreenRows;
}

int OpenWindowCount() { return static_cast<int>(Stack().size()); }

void OpenWindow(int x1, int y1, int x2, int y2, int fg, int bg, int style) {
  if (OpenWindowCount() >= kMaxWindows) return;
  auto& screen = TheConsole().Screen();
  bool shadow = style >= 5 && style <= 9 && x1 > 1;
  SavedWindow w;
  w.x1 = std::max(1, shadow ? x1 - 1 : x1);
  w.y1 = std::max(1, y1);
  w.x2 = std::min(platform::kScreenColumns, x2);
  w.y2 = std::min(platform::kScreenRows, shadow ? y2 + 1 : y2);
  for (int r = w.y1; r <= w.y2; ++r)
    for (int c = w.x1; c <= w.x2; ++c) w.cells.push_back(screen.Get(c, r));
  w.cursorColumn = screen.CursorColumn();
  w.cursorRow = screen.CursorRow();
  w.shape = screen.Shape();
  Stack().push_back(std::move(w));

  int boxStyle = (style >= 5 && style <= 9) ? style - 5 : style;
  FilledBox(x1, y1, x2, y2, fg, bg, boxStyle);
  if (shadow) {
    for (int r = y1 + 1; r <= y2 + 1; ++r) ShowTextAt(x1 - 1, r, 8, 0, "\xDB");
    ShowTextAt(x1, y2 + 1, 8, 0, CharRun(x2 - x1 - 1, 219));
  }
}

void CloseWindow() {
  if (Stack().empty()) return;
  SavedWindow w = std::move(Stack().back());
  Stack().pop_back();
  auto& screen = TheConsole().Screen();
  std::size_t i = 0;
  for (int r = w.y1; r <= w.y2; ++r)
    for (int c = w.x1; c <= w.x2; ++c, ++i) screen.Put(c, r, w.cells[i].ch, w.cells[i].attr);
  screen.SetCursor(w.cursorColumn, w.cursorRow);
  screen.SetShape(w.shape);
}

void PopupMessage(int x, int y, int fg, int bg, int style, const std::string& text) {
  std::string t = text.size() > 80 ? text.substr(0, 80) : text;
  int length = static_cast<int>(t.size());
  OpenWindow(x, y, x + length + 1, y + 2, fg, bg, style);
  ShowTextAt(x + 1, y + 1, fg, bg, t);
  GetKey();
  CloseWindow();
}

void FillArea(int x1, int y1, int x2, int y2, int fg, int bg, uint8_t ch) {
  RecolorArea(x1, y1, x2, y2, fg, bg);
  for (int r = y1; r <= y2; ++r) PutChars(x1, r, CharRun(x2 - x1 + 1, ch));
}

}  // namespace oq::tui
