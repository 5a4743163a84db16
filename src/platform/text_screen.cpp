// Cell memory, cursor state and the CP437 glyph table shared by the
// presenters and the tests.
#include "platform/text_screen.h"

#include <cstdio>

namespace oq::platform {

// The dirty array starts out false while anyDirty_ starts true; marking everything makes them
// agree and has the first present paint the whole screen.
TextScreen::TextScreen() { MarkAllDirty(); }

void TextScreen::SetCell(int index, uint8_t ch, uint8_t attr) {
  if (index < 0 || index >= kScreenCells) return;
  ScreenCell c{ch, attr};
  // Rewriting the same value costs no redraw. A cell changed and then changed back stays dirty, as
  // flags are dropped only by ClearDirty.
  if (cells_[index] != c) {
    cells_[index] = c;
    dirty_[index] = true;
    anyDirty_ = true;
  }
}

void TextScreen::SetChar(int index, uint8_t ch) {
  // SetCell checks the index too, but the attribute is read from the array before that call.
  if (index < 0 || index >= kScreenCells) return;
  SetCell(index, ch, cells_[index].attr);
}

void TextScreen::SetAttr(int index, uint8_t attr) {
  if (index < 0 || index >= kScreenCells) return;
  SetCell(index, cells_[index].ch, attr);
}

ScreenCell TextScreen::CellAt(int index) const {
  if (index < 0 || index >= kScreenCells) return ScreenCell{};
  return cells_[index];
}

ScreenCell TextScreen::Get(int column, int row) const {
  if (column < 1 || column > kScreenColumns || row < 1 || row > kScreenRows) return ScreenCell{};
  return cells_[(row - 1) * kScreenColumns + (column - 1)];
}

void TextScreen::Put(int column, int row, uint8_t ch, uint8_t attr) {
  // The column needs its own check: column 81 of row 1 would give index 80, which is the first
  // cell of row 2.
  if (column < 1 || column > kScreenColumns || row < 1 || row > kScreenRows) return;
  SetCell((row - 1) * kScreenColumns + (column - 1), ch, attr);
}

void TextScreen::SetCursor(int column, int row) {
  if (column != cursorColumn_ || row != cursorRow_) {
    cursorColumn_ = column;
    cursorRow_ = row;
    cursorDirty_ = true;
  }
}

CursorShape ShapeFromLines(int startLine, int endLine) {
  if ((startLine & 0x20) || startLine > endLine) return CursorShape::Hidden;
  if (endLine - startLine >= 5) return CursorShape::Block;
  if (startLine >= 5) return CursorShape::Normal;
  return CursorShape::Half;
}

void TextScreen::SetShape(CursorShape shape) {
  // Each pair of lines maps back to the requested shape in ShapeFromLines, so the two must be
  // changed together.
  switch (shape) {
    case CursorShape::Normal:
      SetCursorLines(6, 7);
      break;
    case CursorShape::Hidden:
      SetCursorLines(14, 0);
      break;
    case CursorShape::Block:
      SetCursorLines(0, 7);
      break;
    case CursorShape::Half:
      SetCursorLines(4, 6);
      break;
  }
}

void TextScreen::SetCursorLines(int startLine, int endLine) {
  startLine_ = startLine;
  endLine_ = endLine;
  CursorShape shape = ShapeFromLines(startLine, endLine);
  // The lines are stored even when the look is the same: going from 6-7 to 5-7 stays Normal and
  // asks for no redraw.
  if (shape != shape_) {
    shape_ = shape;
    cursorDirty_ = true;
  }
}

void TextScreen::MarkAllDirty() {
  dirty_.fill(true);
  anyDirty_ = true;
  cursorDirty_ = true;
}

// Call it only after the changes have been drawn; a change still pending here would not be shown
// until its cell is written differently or all is marked dirty.
void TextScreen::ClearDirty() {
  dirty_.fill(false);
  anyDirty_ = false;
  cursorDirty_ = false;
}

std::string TextScreen::RowUtf8(int row) const {
  std::string out;
  // A row outside the screen gives 80 spaces. The result can hold more than 80 bytes, since many
  // glyphs take two or three.
  for (int c = 1; c <= kScreenColumns; ++c) out += Utf8(Cp437ToUnicode(Char(c, row)));
  return out;
}

std::string TextScreen::RowBytes(int row, int first, int last) const {
  std::string out;
  for (int c = first; c <= last; ++c) out += static_cast<char>(Char(c, row));
  return out;
}

namespace {

// 0x00-0x7F: control-code glyphs, then ASCII, then the house symbol.
constexpr char32_t kLow[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// Indexed by the byte less 128, so the entries must stay in code page order.
constexpr char32_t kHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8,
    0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2,
    0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1,
    0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD,
    0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562,
    0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534,
    0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560,
    0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393,
    0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
    0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0,
    0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

}  // namespace

char32_t Cp437ToUnicode(uint8_t ch) {
  if (ch < 32) return kLow[ch];
  // Tested before the ASCII pass-through below, which would return the control code and not its
  // glyph.
  if (ch == 127) return 0x2302;
  if (ch < 128) return ch;
  return kHigh[ch - 128];
}

std::string Utf8(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // U+00E9 becomes C3 A9: the top bits give 3, the low six give 0x29.
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // U+2588 becomes E2 96 88, from the parts 2, 0x16 and 8.
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

std::string Cp437ToUtf8(const std::string& bytes) {
  std::string out;
  // Control bytes come out as glyphs too, so byte 10 gives U+25D9 and no line break.
  for (unsigned char b : bytes) out += Utf8(Cp437ToUnicode(b));
  return out;
}

}  // namespace oq::platform
