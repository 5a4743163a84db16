// One decoded mouse report into the mouse driver's state. Reports go only
// there, never into the key queue; tui::GetKey reads the driver like a
// joystick (platform/mouse_driver.h). terminal_input.h finds the reports in
// the bytes.
#pragma once

#include <cstdint>

#include "platform/mouse_driver.h"
#include "platform/terminal/terminal_input.h"

namespace oq::platform::terminal {

// Positions beyond 80 x 25 are passed on as they are: the driver uses only
// differences, so a pointer in a larger terminal still moves.
void ApplyMouseEvent(const MouseReport& report, MouseDriver& driver);

// The last report taken in; `any` is false at start and whenever the terminal
// was someone else's or the reports were dropped.
struct LastReport {
  bool any = false;
  int column = 0, row = 0;
  int64_t atMs = 0;
};

// A terminal reports the pointer only while it is over the window (under
// tmux, over the pane). A report far from the last one after a silence is
// the pointer coming back in somewhere else, and the first report of all
// tells only where the pointer is: neither is a move.
constexpr int kPointerAwayMs = 250;
bool PointerCameBack(const LastReport& last, int column, int row, int64_t nowMs);

}  // namespace oq::platform::terminal
