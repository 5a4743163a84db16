// curses mouse events into the mouse driver: positions from 0 become cells
// from 1, presses and clicks count as presses, other buttons are ignored.
#include <gtest/gtest.h>

#include <curses.h>

#include "platform/terminal/terminal_mouse.h"

namespace oq::platform::terminal {
namespace {

struct Event {
  int x, y;
  mmask_t bstate;
};

struct Expect {
  int column, row, buttons;
  bool leftPressed, rightPressed;  // PressCount since the previous row
};

TEST(TerminalMouse, EventsIntoTheDriver) {
  struct {
    const char* what;
    std::vector<Event> events;
    Expect after;
  } cases[] = {
      {"motion only", {{50, 20, REPORT_MOUSE_POSITION}}, {51, 21, 0, false, false}},
      {"left press", {{9, 4, BUTTON1_PRESSED}}, {10, 5, 1, true, false}},
      {"left press and release", {{9, 4, BUTTON1_PRESSED}, {9, 4, BUTTON1_RELEASED}}, {10, 5, 1, true, false}},
      {"left click, one event", {{9, 4, BUTTON1_CLICKED}}, {10, 5, 1, true, false}},
      {"left double click", {{9, 4, BUTTON1_DOUBLE_CLICKED}}, {10, 5, 1, true, false}},
      {"right press", {{0, 0, BUTTON3_PRESSED}}, {1, 1, 2, false, true}},
      {"right click", {{0, 0, BUTTON3_CLICKED}}, {1, 1, 2, false, true}},
      {"both held", {{5, 5, BUTTON1_PRESSED}, {5, 5, BUTTON3_PRESSED}}, {6, 6, 3, true, true}},
      {"middle button", {{5, 5, BUTTON2_PRESSED}}, {6, 6, 0, false, false}},
      {"wheel", {{5, 5, BUTTON4_PRESSED}}, {6, 6, 0, false, false}},
      {"beyond the screen", {{120, 40, REPORT_MOUSE_POSITION}}, {80, 25, 0, false, false}},
      {"before the screen", {{-3, -1, REPORT_MOUSE_POSITION}}, {1, 1, 0, false, false}},
  };
  for (const auto& c : cases) {
    MouseDriver driver;
    for (const Event& e : c.events) ApplyMouseEvent(e.x, e.y, e.bstate, driver);
    MouseReading r = driver.Read();
    EXPECT_EQ(r.column, c.after.column) << c.what;
    EXPECT_EQ(r.row, c.after.row) << c.what;
    // A press released before the program looked still reads as down once.
    EXPECT_EQ(r.buttons, c.after.buttons) << c.what;
    EXPECT_EQ(driver.PressCount(kLeftButton), c.after.leftPressed) << c.what;
    EXPECT_EQ(driver.PressCount(kRightButton), c.after.rightPressed) << c.what;
  }
}

TEST(TerminalMouse, ReleaseEndsTheHold) {
  MouseDriver driver;
  ApplyMouseEvent(39, 12, BUTTON1_PRESSED, driver);
  EXPECT_EQ(driver.Read().buttons, 1);
  EXPECT_EQ(driver.Read().buttons, 1);  // still held
  ApplyMouseEvent(41, 12, BUTTON1_RELEASED, driver);
  MouseReading r = driver.Read();
  EXPECT_EQ(r.buttons, 0);
  EXPECT_EQ(r.column, 42);
  // A click leaves nothing held once it has been seen.
  ApplyMouseEvent(41, 12, BUTTON1_CLICKED, driver);
  EXPECT_EQ(driver.Read().buttons, 1);
  EXPECT_EQ(driver.Read().buttons, 0);
}

}  // namespace
}  // namespace oq::platform::terminal
