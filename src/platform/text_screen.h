// The 80 x 25 text screen that stands in for PC video memory: cells of a
// code-page-437 byte and an attribute byte, the hardware cursor and its shape.
// Writers mark cells dirty; a console's presenter pushes only dirty cells
// (see console.h), so drawing costs nothing until the program waits.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>

namespace oq::platform {

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;
constexpr int kScreenCells = kScreenColumns * kScreenRows;

enum class CursorShape : uint8_t { Normal, Hidden, Block, Half };

// The look that a BIOS cursor of these scan lines (0 top to 7 bottom of an
// 8-line cell) gives; a start line above the end line, or with bit 5 set,
// hides it.
CursorShape ShapeFromLines(int startLine, int endLine);

struct ScreenCell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const ScreenCell& o) const { return ch == o.ch && attr == o.attr; }
  bool operator!=(const ScreenCell& o) const { return !(*this == o); }
};
// {'A' 0x1E} or {219 0x70}: the character as itself when it is printable
// ASCII, for test failures. Inline, so that a program that never prints one
// carries no stream code.
inline std::ostream& operator<<(std::ostream& os, const ScreenCell& cell) {
  char attr[8];
  std::snprintf(attr, sizeof attr, "0x%02X", cell.attr);
  os << '{';
  if (cell.ch >= 0x20 && cell.ch < 0x7F && cell.ch != '\'' && cell.ch != '\\')
    os << '\'' << static_cast<char>(cell.ch) << '\'';
  else
    os << static_cast<int>(cell.ch);
  return os << ' ' << attr << '}';
}

class TextScreen {
 public:
  TextScreen();

  // Linear cell index 0..1999, row-major; used by the writers that wrap rows.
  // Indices outside the screen are ignored, so no write leaves the buffer.
  void SetCell(int index, uint8_t ch, uint8_t attr);
  void SetChar(int index, uint8_t ch);
  void SetAttr(int index, uint8_t attr);
  ScreenCell CellAt(int index) const;

  // Column and row counted from 1. Out-of-range positions read as a blank.
  ScreenCell Get(int column, int row) const;
  void Put(int column, int row, uint8_t ch, uint8_t attr);
  uint8_t Char(int column, int row) const { return Get(column, row).ch; }
  uint8_t Attr(int column, int row) const { return Get(column, row).attr; }

  // The hardware cursor, column and row from 1.
  int CursorColumn() const { return cursorColumn_; }
  int CursorRow() const { return cursorRow_; }
  void SetCursor(int column, int row);
  CursorShape Shape() const { return shape_; }
  // Sets the shape with its usual scan lines (normal 6-7, hidden 14-0, block
  // 0-7, half 4-6).
  void SetShape(CursorShape shape);
  // The cursor in the BIOS's terms. The lines are kept as given, so a shape
  // read back and set again is exactly the one that was there.
  int CursorStartLine() const { return startLine_; }
  int CursorEndLine() const { return endLine_; }
  void SetCursorLines(int startLine, int endLine);

  // Change tracking for the presenter.
  bool Dirty(int index) const { return dirty_[index]; }
  bool AnyDirty() const { return anyDirty_; }
  bool CursorDirty() const { return cursorDirty_; }
  void MarkAllDirty();
  void ClearDirty();

  // For tests and diagnostics: one row as UTF-8 (CP437 glyphs), and the
  // characters of columns [first, last] as raw bytes.
  std::string RowUtf8(int row) const;
  std::string RowBytes(int row, int first = 1, int last = kScreenColumns) const;

 private:
  std::array<ScreenCell, kScreenCells> cells_{};
  std::array<bool, kScreenCells> dirty_{};
  bool anyDirty_ = true;
  bool cursorDirty_ = true;
  int cursorColumn_ = 1;
  int cursorRow_ = 1;
  CursorShape shape_ = CursorShape::Normal;
  int startLine_ = 6;
  int endLine_ = 7;
};

// Unicode code point of each CP437 byte, including the graphic forms of the
// control codes (16 is U+25BA, 0 shows as a space).
char32_t Cp437ToUnicode(uint8_t ch);
// UTF-8 encoding of one code point.
std::string Utf8(char32_t cp);
// A whole byte string as UTF-8 glyphs.
std::string Cp437ToUtf8(const std::string& bytes);

}  // namespace oq::platform
