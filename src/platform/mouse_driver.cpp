// Joystick-style mouse state shared by the terminal and headless consoles.
#include "platform/mouse_driver.h"

#include <algorithm>

namespace oq::platform {

namespace {

// Positions come from outside (a terminal's reports, a script): held within
// this, no sum of a position and an offset can overflow.
constexpr int kPositionLimit = 1 << 20;

int Bounded(int v) { return std::clamp(v, -kPositionLimit, kPositionLimit); }

}  // namespace

void MouseDriver::OnMove(int column, int row, bool onScreen) {
  column = Bounded(column);
  row = Bounded(row);
  onScreen_ = onScreen;
  if (!located_) {
    // The offset takes the whole difference, so the reading stays put.
    offsetColumn_ += realColumn_ - column;
    offsetRow_ += realRow_ - row;
    located_ = true;
  }
  realColumn_ = column;
  realRow_ = row;
}

void MouseDriver::OnButton(MouseButton button, bool down) {
  if (down && !down_[button]) {
    ++presses_[button];
    latched_[button] = true;
    lastPress_[button] = MousePress{onScreen_, realColumn_, realRow_};
  }
  if (!down) swallowed_[button] = false;
  down_[button] = down;
}

void MouseDriver::ForgetPointer() { located_ = false; }

void MouseDriver::Reset() {
  for (int b = 0; b < 2; ++b) {
    presses_[b] = 0;
    latched_[b] = false;
    swallowed_[b] = down_[b];
  }
}

MouseReading MouseDriver::Read() {
  MouseReading r;
  // The driver keeps its pointer on the screen whatever the offset says.
  r.column = std::clamp(realColumn_ + offsetColumn_, 1, 80);
  r.row = std::clamp(realRow_ + offsetRow_, 1, 25);
  for (int b = 0; b < 2; ++b) {
    if ((down_[b] && !swallowed_[b]) || latched_[b]) r.buttons |= 1 << b;
    latched_[b] = false;
  }
  return r;
}

void MouseDriver::Place(int column, int row) {
  offsetColumn_ = Bounded(column) - realColumn_;
  offsetRow_ = Bounded(row) - realRow_;
}

bool MouseDriver::PressCount(MouseButton button) {
  bool any = presses_[button] > 0;
  presses_[button] = 0;
  latched_[button] = false;
  return any;
}

}  // namespace oq::platform
