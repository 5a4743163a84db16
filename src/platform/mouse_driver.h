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

// Where a button last went down, in the real pointer's cells (from 1, and as
// large as the real screen is): unlike the reading, no offset moves it.
// located is false before the first press, and for a press made while no
// report had said which screen cell the pointer was over.
struct MousePress {
  bool located = false;
  int column = 0;
  int row = 0;
};

class MouseDriver {
 public:
  // Events from the real pointer (absolute cell positions, from 1, as large
  // as the real screen is). Only differences between positions move the
  // reading; a press also keeps the screen cell it happened at (LastPress).
  // With onScreen false the positions are the pointer's own, say nothing
  // about the cell it is over, and a press made there points at nothing (a
  // scripted joystick).
  void OnMove(int column, int row, bool onScreen = true);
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

  // Pointing on top of the joystick: the last press of a button, kept until
  // the next press of it.
  MousePress LastPress(MouseButton button) const { return lastPress_[button]; }
  // The last press has acted on what it pointed at: a button still held
  // counts as up until it is released, as after a reset, so holding it on
  // its target does not act again and again.
  void ClaimPress(MouseButton button) { swallowed_[button] = down_[button]; }

 private:
  int realColumn_ = 40;
  int realRow_ = 13;
  int offsetColumn_ = 0;
  int offsetRow_ = 0;
  bool located_ = true;
  bool onScreen_ = false;  // the real position is a screen cell
  bool down_[2] = {false, false};
  // A press and its release can both arrive before the program looks; the
  // latch makes such a click read as "down" once, as a fast poll would have.
  bool latched_[2] = {false, false};
  bool swallowed_[2] = {false, false};  // held through a reset or a claim
  int presses_[2] = {0, 0};
  MousePress lastPress_[2];
};

}  // namespace oq::platform
