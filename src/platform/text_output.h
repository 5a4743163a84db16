// The standard text output of the run time: a text window (initially the
// whole screen), the current text attribute, clearing, cursor placement
// relative to the window and writing characters at the cursor. The direct
// writers of tui/screen_writer.h bypass it; the board's cells and the plain
// line input go through it.
#pragma once

#include <cstdint>
#include <string>

namespace oq::platform {

struct TextWindow {
  int x1 = 1, y1 = 1, x2 = 80, y2 = 25;
};

class TextOutput {
 public:
  const TextWindow& Window() const { return window_; }
  // Ignored unless 1 <= x1 <= x2 <= 80 and 1 <= y1 <= y2 <= 25, as the run time does.
  void SetWindow(int x1, int y1, int x2, int y2);
  uint8_t Attr() const { return attr_; }
  void SetAttr(uint8_t attr) { attr_ = attr; }
  void SetForeground(int fg);  // keeps the background (and blink) bits
  void SetBackground(int bg);

  // Fills the window with spaces in the text attribute; cursor to its top left.
  void ClrScr();
  // Window-relative; positions outside the window are ignored.
  void GotoXY(int column, int row);
  int WhereX() const;  // window-relative
  int WhereY() const;
  // Writes at the cursor and advances; wraps at the window's right edge and
  // scrolls the window at its bottom. CR, LF, BS and BEL act as controls.
  void Write(const std::string& text);
  void WriteChar(uint8_t ch);

  void Reset();  // whole screen, light grey on black

 private:
  void Scroll();
  TextWindow window_;
  uint8_t attr_ = 0x07;
};

TextOutput& Crt();

}  // namespace oq::platform
