// One curses mouse event into the mouse driver's state. Reports go only
// there, never into the key queue; tui::GetKey reads the driver like a
// joystick (platform/mouse_driver.h).
#pragma once

#include <cstdint>

#include "platform/mouse_driver.h"

namespace oq::platform::terminal {

// x and y are curses' cell position, counted from 0; bstate its event mask.
// Positions beyond the 80 x 25 screen are held at its edge, as a PC driver
// holds the pointer inside the screen.
void ApplyMouseEvent(int x, int y, uint64_t bstate, MouseDriver& driver);

}  // namespace oq::platform::terminal
