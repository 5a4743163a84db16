// curses mouse events into the mouse driver: positions from 0 become cells
// from 1, presses and clicks count as presses, other buttons are ignored; and
// which reports say where the pointer is rather than how it moved.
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

// In a terminal larger than 80 x 25 the pointer can sit right of column 80
// or below row 25; moving it there must still move the joystick.
TEST(TerminalMouse, MovesBeyondTheScreenStillCount) {
  MouseDriver driver;
  ApplyMouseEvent(99, 29, REPORT_MOUSE_POSITION, driver);
  driver.Place(40, 13);
  ApplyMouseEvent(102, 31, REPORT_MOUSE_POSITION, driver);
  MouseReading r = driver.Read();
  EXPECT_EQ(r.column, 43);
  EXPECT_EQ(r.row, 15);
}

// A report's position is a screen cell: presses and clicks keep it, from 1.
TEST(TerminalMouse, PressesKeepTheirScreenCell) {
  for (mmask_t press : {BUTTON1_PRESSED, BUTTON1_CLICKED}) {
    MouseDriver driver;
    ApplyMouseEvent(60, 20, REPORT_MOUSE_POSITION, driver);
    driver.Place(40, 13);
    ApplyMouseEvent(9, 4, press, driver);
    MousePress p = driver.LastPress(kLeftButton);
    EXPECT_TRUE(p.located);
    EXPECT_EQ(p.column, 10);
    EXPECT_EQ(p.row, 5);
  }
}

TEST(TerminalMouse, WhenAReportOnlySaysWhereThePointerIs) {
  const LastReport at10x5{true, 10, 5, 1000};
  struct {
    const char* what;
    LastReport last;
    int x, y;
    int64_t now;
    bool cameBack;
  } cases[] = {
      {"the first report of all", LastReport{}, 10, 5, 0, true},
      {"a step after a long rest", at10x5, 11, 6, 60000, false},
      {"a fast move", at10x5, 16, 5, 1010, false},
      {"far, just before the silence counts", at10x5, 10, 2, 1000 + kPointerAwayMs - 1, false},
      {"far after a silence: back from outside", at10x5, 10, 2, 1000 + kPointerAwayMs, true},
      {"far the other way", at10x5, 70, 20, 5000, true},
      {"a click where it rested", at10x5, 10, 5, 9000, false},
  };
  for (const auto& c : cases) EXPECT_EQ(PointerCameBack(c.last, c.x, c.y, c.now), c.cameBack) << c.what;
}

}  // namespace
}  // namespace oq::platform::terminal
