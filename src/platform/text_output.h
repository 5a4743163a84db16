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
  // As the run time's colour calls: a foreground of 16 or more blinks, one
  // below 16 does not; the background keeps the foreground and blink bits.
  void SetForeground(int fg);
  void SetBackground(int bg);

  // Fills the window with spaces in the text attribute; cursor to its top left.
  void ClrScr();
  // Window-relative; positions outside the window are ignored.
  void GotoXY(int column, int row);
  int WhereX() const;  // window-relative
  int WhereY() const;
  // Writes at the cursor and advances; wraps at the window's right edge and
  // scrolls the window at its bottom (so writing its last cell scrolls it).
  // CR, LF (down, same column), BS (left, no erase) and BEL act as controls.
  // A cursor left outside the window by a direct placement is first brought
  // into it (to its first column, or first row, whichever it was outside of),
  // so the output never lands outside the window.
  void Write(const std::string& text);
  void WriteChar(uint8_t ch);
  // For text that comes from a file: every byte is shown as its glyph, from
  // the cursor to the window's right edge at most, never wrapping, scrolling
  // or sounding, so a hostile name or cell can change nothing but its own
  // cells. The cursor ends after the last cell written (on the edge at most).
  void WriteGlyphs(const std::string& text);

  // The console's plain line input: reads typed keys (not the mouse) until
  // Enter, echoing at the cursor. Characters from 32 up are appended while
  // fewer than maxLength are held, Backspace takes the last one back, Esc
  // takes them all back, extended keys and other controls are ignored. Enter
  // moves the cursor to the start of the next line, as the run time does.
  std::string ReadLine(int maxLength = 127);

  void Reset();  // whole screen, light grey on black

 private:
  void Scroll();
  TextWindow window_;
  uint8_t attr_ = 0x07;
};

TextOutput& Crt();

}  // namespace oq::platform
