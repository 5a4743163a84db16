// Direct writers into the installed console's text screen.
#include "tui/screen_writer.h"

#include <cstddef>

#include "platform/console.h"

namespace oq::tui {

using platform::TheConsole;

namespace {
// Turns a 1-based column and row into a 0-based cell number. The column is not held to the row:
// with 80 columns, column 81 of row 1 and column 1 of row 2 both give cell 80.
int CellIndex(int column, int row) { return (row - 1) * platform::kScreenColumns + (column - 1); }

std::string Cut80(const std::string& text) { return text.size() > 80 ? text.substr(0, 80) : text; }
}  // namespace

uint8_t ColorAttr(int fg, int bg) { return static_cast<uint8_t>((bg * 16) | fg); }

void PutCells(int column, int row, uint8_t attr, const std::string& text) {
  auto& s = TheConsole().Screen();
  int index = CellIndex(column, row);
  // The index is only counted up, never worked out again per row, which is what carries a long run
  // into the next row. ch is unsigned so that characters above 127 keep their values where plain
  // char is signed.
  for (unsigned char ch : Cut80(text)) s.SetCell(index++, ch, attr);
}

void PutChars(int column, int row, const std::string& text) {
  auto& s = TheConsole().Screen();
  int index = CellIndex(column, row);
  for (unsigned char ch : Cut80(text)) s.SetChar(index++, ch);
}

void PutAttrs(int column, int row, uint8_t attr, int count) {
  auto& s = TheConsole().Screen();
  int index = CellIndex(column, row);
  for (int i = 0; i < count; ++i) s.SetAttr(index++, attr);
}

void ShowTextAt(int column, int row, int fg, int bg, const std::string& text) {
  PutCells(column, row, ColorAttr(fg, bg), text);
}

// Both ends belong to the span, and an odd spare cell goes to the right: 5 characters in columns 1
// to 10 start at 1 + (10 - 5) / 2 = 3. A text wider than the span starts at left and runs on past
// right.
void WriteCentered(int left, int right, int row, int fg, int bg, const std::string& text) {
  std::string t = Cut80(text);
  int width = right - left + 1;
  int length = static_cast<int>(t.size());
  int column = length >= width ? left : left + (width - length) / 2;
  ShowTextAt(column, row, fg, bg, t);
}

// A negative count also gives "", so boxes and areas with no room between their edges can pass
// their difference unchecked.
std::string CharRun(int count, uint8_t ch) {
  if (count <= 0) return std::string();
  if (count > 80) return std::string(1, static_cast<char>(ch));
  return std::string(static_cast<std::size_t>(count), static_cast<char>(ch));
}

void ClearArea(int x1, int y1, int x2, int y2, int fg, int bg) {
  // Without this limit columns 10 to 85 would clear five cells of the next row, and a run of more
  // than 80 would shrink to the single space CharRun returns.
  if (x2 > 80) x2 = 80;
  for (int row = y1; row <= y2; ++row) ShowTextAt(x1, row, fg, bg, CharRun(x2 - x1 + 1, ' '));
}

// Changes attributes only, so the characters stay. Unlike ClearArea it does not limit x2, and a
// rectangle past the last column recolours the start of the following row.
void RecolorArea(int x1, int y1, int x2, int y2, int fg, int bg) {
  for (int row = y1; row <= y2; ++row) PutAttrs(x1, row, ColorAttr(fg, bg), x2 - x1 + 1);
}

void DrawBox(int x1, int y1, int x2, int y2, int fg, int bg, int style) {
  // Each set is used below in the order top-left, top-right, bottom-left, bottom-right,
  // horizontal, vertical; FrameSet in window_writers.h is ordered differently.
  static const uint8_t kSets[5][6] = {
      {32, 32, 32, 32, 32, 32},       {218, 191, 192, 217, 196, 179},
      {201, 187, 200, 188, 205, 186}, {214, 183, 211, 189, 196, 186},
      {213, 184, 212, 190, 205, 179},
  };
  uint8_t set[6];
  for (int i = 0; i < 6; ++i)
    set[i] = (style >= 0 && style <= 4) ? kSets[style][i] : static_cast<uint8_t>(style);
  auto one = [](uint8_t ch) { return std::string(1, static_cast<char>(ch)); };
  ShowTextAt(x1, y1, fg, bg, one(set[0]));
  // The run covers the columns strictly between the corners: 8 characters for a box from 1 to 10,
  // none when the sides touch.
  ShowTextAt(x1 + 1, y1, fg, bg, CharRun(x2 - x1 - 1, set[4]));
  ShowTextAt(x2, y1, fg, bg, one(set[1]));
  for (int row = y1 + 1; row <= y2 - 1; ++row) {
    ShowTextAt(x1, row, fg, bg, one(set[5]));
    ShowTextAt(x2, row, fg, bg, one(set[5]));
  }
  ShowTextAt(x1, y2, fg, bg, one(set[2]));
  ShowTextAt(x1 + 1, y2, fg, bg, CharRun(x2 - x1 - 1, set[4]));
  ShowTextAt(x2, y2, fg, bg, one(set[3]));
}

// The inside starts one cell in from each edge, so clearing it leaves the frame alone; a box two
// rows high has no inside row to clear.
void FilledBox(int x1, int y1, int x2, int y2, int fg, int bg, int style) {
  DrawBox(x1, y1, x2, y2, fg, bg, style);
  ClearArea(x1 + 1, y1 + 1, x2 - 1, y2 - 1, fg, bg);
}

}  // namespace oq::tui
