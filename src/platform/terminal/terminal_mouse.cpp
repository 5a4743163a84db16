// curses' mouse event masks into button presses and releases of the PC-style
// mouse driver; terminal_console.cpp fetches the events.
#include "platform/terminal/terminal_mouse.h"

#include <cstdlib>
#include <curses.h>

namespace oq::platform::terminal {

namespace {

void ApplyButton(uint64_t bstate, uint64_t pressed, uint64_t released, uint64_t clicks, MouseButton button,
                 MouseDriver& driver) {
  // Even with mouseinterval(0) a quick press and release can come back as a
  // click; the driver latches the press so that the program still sees it.
  if (bstate & (pressed | clicks)) driver.OnButton(button, true);
  if (bstate & (released | clicks)) driver.OnButton(button, false);
}

}  // namespace

void ApplyMouseEvent(int x, int y, uint64_t bstate, MouseDriver& driver) {
  driver.OnMove(x + 1, y + 1);
  ApplyButton(bstate, BUTTON1_PRESSED, BUTTON1_RELEASED,
              BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED | BUTTON1_TRIPLE_CLICKED, kLeftButton, driver);
  ApplyButton(bstate, BUTTON3_PRESSED, BUTTON3_RELEASED,
              BUTTON3_CLICKED | BUTTON3_DOUBLE_CLICKED | BUTTON3_TRIPLE_CLICKED, kRightButton, driver);
}

bool PointerCameBack(const LastReport& last, int x, int y, int64_t nowMs) {
  if (!last.any) return true;
  // A moving pointer is reported cell by cell, or a few cells apart when it
  // is fast; it does not jump after a quiet spell.
  bool far = std::abs(x - last.x) > 1 || std::abs(y - last.y) > 1;
  return far && nowMs - last.atMs >= kPointerAwayMs;
}

}  // namespace oq::platform::terminal
