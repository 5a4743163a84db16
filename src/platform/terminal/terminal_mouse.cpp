// Mouse reports into button presses and releases of the PC-style mouse
// driver; terminal_console.cpp takes them off the decoder.
#include "platform/terminal/terminal_mouse.h"

#include <cstdlib>

namespace oq::platform::terminal {

void ApplyMouseEvent(const MouseReport& report, MouseDriver& driver) {
  driver.OnMove(report.column, report.row);
  // The PC's driver has a left and a right button; the middle one and the
  // wheel only move the pointer. A release that names no button ends both.
  const MouseButton buttons[] = {kLeftButton, kRightButton};
  const int numbers[] = {0, 2};
  for (int i = 0; i < 2; ++i) {
    bool named = report.button == numbers[i];
    if (report.action == MouseReport::kPress && named) driver.OnButton(buttons[i], true);
    if (report.action == MouseReport::kRelease && (named || report.button < 0)) driver.OnButton(buttons[i], false);
  }
}

bool PointerCameBack(const LastReport& last, int column, int row, int64_t nowMs) {
  if (!last.any) return true;
  // A moving pointer is reported cell by cell, or a few cells apart when it
  // is fast; it does not jump after a quiet spell. In 64 bits, whatever
  // the cells are.
  bool far = std::llabs(int64_t{column} - last.column) > 1 || std::llabs(int64_t{row} - last.row) > 1;
  return far && nowMs - last.atMs >= kPointerAwayMs;
}

}  // namespace oq::platform::terminal
