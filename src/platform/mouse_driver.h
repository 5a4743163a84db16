// The mouse driver as the PC program expects it (position in cells, buttons,
// "place the pointer", per-button press counts), fed by whatever reports the
// real pointer: terminal mouse reports or a test script. The real pointer can
// not be moved, so placing it stores an offset; the reported position is the
// real one plus that offset, which gives the joystick behaviour exactly.
#pragma once

namespace oq::platform {

enum MouseButton { kLeftButton = 0, kRightButton = 1 };

struct MouseReading {
  int column = 40;  // cells, from 1
  int row = 13;
  int buttons = 0;  // bit 0 left, bit 1 right
};

class MouseDriver {
 public:
  // Events from the real pointer (absolute cell positions, from 1, as large
  // as the real screen is: only differences between them are used).
  void OnMove(int column, int row);
  void OnButton(MouseButton button, bool down);
  // Where the real pointer is is not known (at start, after the terminal was
  // someone else's, after the pointer was away): the next report only tells
  // where it is and moves the reading nowhere.
  void ForgetPointer();

  // Driver services.
  // Clears the press counts and any latched press. A button held down at a
  // reset then counts as up until it is released: the press that ended a
  // wait must not act again on the next screen.
  void Reset();
  MouseReading Read();
  void Place(int column, int row);
  // True when the button was pressed since the previous query; empties the
  // count and the latch, so a press made during a button code's pause is
  // swallowed with it.
  bool PressCount(MouseButton button);

 private:
  int realColumn_ = 40;
  int realRow_ = 13;
  int offsetColumn_ = 0;
  int offsetRow_ = 0;
  bool located_ = true;
  bool down_[2] = {false, false};
  // A press and its release can both arrive before the program looks; the
  // latch makes such a click read as "down" once, as a fast poll would have.
  bool latched_[2] = {false, false};
  bool swallowed_[2] = {false, false};  // held through a reset
  int presses_[2] = {0, 0};
};

}  // namespace oq::platform
