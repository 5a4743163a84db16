// The standard text output on top of the installed console's text screen.
#include "platform/text_output.h"

#include <cstddef>

#include "platform/console.h"

namespace oq::platform {

// Writes text into a rectangular window of the installed console's screen. Window and attribute
// are kept here, but the cursor belongs to the screen, so it is read afresh for each write and a
// placement made elsewhere takes effect. Ordinary text passes character by character through
// WriteChar, which handles controls, wrapping and scrolling; WriteGlyphs goes round it. Crt hands
// out one shared object built on first use, so a window or colour set by one caller holds for the
// others.
TextOutput& Crt() {
  static TextOutput crt;
  return crt;
}

void TextOutput::SetWindow(int x1, int y1, int x2, int y2) {
  // A bad rectangle is refused whole, not clamped. The loops below rely on the window being
  // non-empty and on the screen.
  if (x1 < 1 || y1 < 1 || x2 > kScreenColumns || y2 > kScreenRows || x1 > x2 || y1 > y2) return;
  window_ = TextWindow{x1, y1, x2, y2};
  TheConsole().Screen().SetCursor(x1, y1);
}

void TextOutput::SetForeground(int fg) {
  // Any of bits 4 to 7 turns into the blink bit: with background 0, 14 gives 0x0E and 30 gives
  // 0x8E.
  uint8_t blink = (fg & 0xF0) ? 0x80 : 0x00;
  attr_ = static_cast<uint8_t>((attr_ & 0x70) | blink | (fg & 0x0F));
}

void TextOutput::SetBackground(int bg) {
  attr_ = static_cast<uint8_t>((attr_ & 0x8F) | ((bg & 0x07) << 4));
}

void TextOutput::ClrScr() {
  TextScreen& s = TheConsole().Screen();
  for (int r = window_.y1; r <= window_.y2; ++r)
    for (int c = window_.x1; c <= window_.x2; ++c) s.Put(c, r, ' ', attr_);
  s.SetCursor(window_.x1, window_.y1);
}

void TextOutput::GotoXY(int column, int row) {
  int c = window_.x1 + column - 1;
  int r = window_.y1 + row - 1;
  if (column < 1 || row < 1 || c > window_.x2 || r > window_.y2) return;
  TheConsole().Screen().SetCursor(c, r);
}

int TextOutput::WhereX() const { return TheConsole().Screen().CursorColumn() - window_.x1 + 1; }
int TextOutput::WhereY() const { return TheConsole().Screen().CursorRow() - window_.y1 + 1; }

void TextOutput::Scroll() {
  TextScreen& s = TheConsole().Screen();
  // Top row first, so each row is read before it is overwritten. A one-row window skips this loop
  // and is just blanked.
  for (int r = window_.y1; r < window_.y2; ++r)
    for (int c = window_.x1; c <= window_.x2; ++c) {
      ScreenCell below = s.Get(c, r + 1);
      s.Put(c, r, below.ch, below.attr);
    }
  for (int c = window_.x1; c <= window_.x2; ++c) s.Put(c, window_.y2, ' ', attr_);
}

void TextOutput::WriteChar(uint8_t ch) {
  TextScreen& s = TheConsole().Screen();
  int c = s.CursorColumn();
  int r = s.CursorRow();
  // A cursor left outside the window (a direct placement) is brought back in.
  if (c < window_.x1 || c > window_.x2) c = window_.x1;
  if (r < window_.y1 || r > window_.y2) r = window_.y1;
  switch (ch) {
    case 7:
      TheConsole().Tone(800, 0);
      return;
    case 8:
      if (c > window_.x1) --c;
      break;
    case 10:
      if (r == window_.y2) Scroll(); else ++r;
      break;
    case 13:
      c = window_.x1;
      break;
    default:
      s.Put(c, r, ch, attr_);
      // The wrap happens at once, not at the next character, so a line that exactly fills the
      // window followed by CR LF leaves an empty row.
      if (++c > window_.x2) {
        c = window_.x1;
        if (r == window_.y2) Scroll(); else ++r;
      }
      break;
  }
  s.SetCursor(c, r);
}

void TextOutput::Write(const std::string& text) {
  for (unsigned char ch : text) WriteChar(ch);
}

void TextOutput::WriteGlyphs(const std::string& text) {
  TextScreen& s = TheConsole().Screen();
  int c = s.CursorColumn();
  int r = s.CursorRow();
  if (c < window_.x1 || c > window_.x2) c = window_.x1;
  if (r < window_.y1 || r > window_.y2) r = window_.y1;
  for (unsigned char ch : text) {
    s.Put(c, r, ch, attr_);
    if (c == window_.x2) break;
    ++c;
  }
  s.SetCursor(c, r);
}

std::string TextOutput::ReadLine(int maxLength) {
  std::string line;
  auto& console = TheConsole();
  // BS moves without erasing, so a space has to overwrite the character before the second BS steps
  // back.
  auto unecho = [this] { Write("\b \b"); };
  for (;;) {
    KeyStroke k = console.ReadKey();
    if (k.ch == 13) {
      Write("\r\n");
      return line;
    }
    if (k.ch == 8) {
      if (!line.empty()) {
        line.pop_back();
        unecho();
      }
    } else if (k.ch == 27) {
      for (std::size_t i = 0; i < line.size(); ++i) unecho();
      line.clear();
    } else if (k.ch >= 32 && static_cast<int>(line.size()) < maxLength) {
      line += static_cast<char>(k.ch);
      WriteChar(k.ch);
    }
  }
}

void TextOutput::Reset() {
  // Cells and cursor stay as they are; only the window and attribute change.
  window_ = TextWindow{};
  attr_ = 0x07;
}

}  // namespace oq::platform
