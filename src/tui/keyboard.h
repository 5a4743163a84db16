// All input as one-byte key codes. Plain keys give their character, extended
// keys their scan code + 128 (or + 6 for scan codes 128-140), and the mouse is
// read like a joystick: its pointer is put back on the rest cell (40, 13) at
// every call, and a drift beyond the thresholds or a button gives 128-133.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/mouse_driver.h"

namespace oq::tui {

// Key codes the program compares against.
enum KeyCode : uint8_t {
  kKeyBackspace = 8,
  kKeyTab = 9,
  kKeyEnter = 13,
  kKeyEsc = 27,
  kKeySpace = 32,
  kKeyDelChar = 127,
  kMouseUp = 128,
  kMouseDown = 129,
  kMouseLeft = 130,
  kMouseRight = 131,
  kMouseRightButton = 132,
  kMouseLeftButton = 133,
  kKeyShiftTab = 143,
  kKeyF1 = 187,
  kKeyF2 = 188,
  kKeyF3 = 189,
  kKeyF4 = 190,
  kKeyF5 = 191,
  kKeyF6 = 192,
  kKeyF7 = 193,
  kKeyF8 = 194,
  kKeyF9 = 195,
  kKeyF10 = 196,
  kKeyHome = 199,
  kKeyUp = 200,
  kKeyPgUp = 201,
  kKeyLeft = 203,
  kKeyRight = 205,
  kKeyEnd = 207,
  kKeyDown = 208,
  kKeyPgDn = 209,
  kKeyIns = 210,
  kKeyDel = 211,
};

constexpr int kMouseRestColumn = 40;
constexpr int kMouseRestRow = 13;

extern bool mousePresent;
extern int mouseXThreshold;
// Called on every pass of GetKey's wait, and with the finished code just
// before GetKey returns. Both do nothing unless a caller installs others.
extern std::function<void()> idleProc;
extern std::function<void(uint8_t&)> keyProc;

void InitKeysAndMouse();
bool DetectMouse();

// The code of an extended key's scan code, or nothing when the table drops it.
std::optional<uint8_t> MapScanCode(uint8_t scan);
// The code a mouse reading gives: buttons first, then movement judged in the
// order down, up, right, left (a movement replaces a button code).
std::optional<uint8_t> JudgeMouse(const platform::MouseReading& reading, int xThreshold);

uint8_t GetKey();
// GetKey for the screens where F1 ... F10 mean something (the menu, the
// board, the line editor). Some terminals keep F1 or F10 for themselves
// (xfce4-terminal opens its help on F1, it and the VTE terminals their menu
// bar on F10), so there Alt-1 ... Alt-9 and Alt-0, which no screen gives a
// meaning, come as F1 ... F10. Only those keys do: a character typed with the
// same code (ç is 135, as Alt-0 is) stays what it is.
uint8_t GetKeyAltDigitsAsF();
// GetKey for a wait that any key ends (a message, an information box): no
// cursor is shown meanwhile, and a button still held when it returns counts
// as up until it is released, so the screen that follows does not take the
// same press as its own.
uint8_t GetKeyOnce();

// Pointing on top of the joystick. Right after GetKey gave the left-button
// code from the mouse, this asks where the press behind it went down:
// targetAt maps a screen cell (column, row from 1) to one of the caller's
// targets, 0 for none. A target is returned once; the press is then spent,
// so a button held on it gives no more codes until it is pressed anew. 0 (a
// press on no target, a code typed or asked about before, no mouse) means
// the code keeps its joystick meaning: the highlighted item, the cursor's
// cell.
int PointedTarget(const std::function<int(int column, int row)>& targetAt);

// Driver services in the PC's terms (cells counted from 1).
platform::MouseReading ReadMouse();
void PlaceMouse(int column, int row);
bool MousePressCount(int button);

}  // namespace oq::tui
