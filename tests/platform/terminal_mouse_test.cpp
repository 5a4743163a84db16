// Mouse reports from the bytes a terminal sends into the mouse driver: SGR
// and X10 forms alike, presses and releases of the two buttons the PC has,
// the middle button and the wheel only moving, numbers of any size held in
// range; and which reports say where the pointer is rather than how it moved.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/terminal/terminal_input.h"
#include "platform/terminal/terminal_mouse.h"

namespace oq::platform::terminal {
namespace {

// Every report in `bytes` applied to `driver`; the keys among them, if any,
// are returned.
std::vector<KeyStroke> Drive(const std::string& bytes, MouseDriver& driver) {
  static const KeyTable table = KeyTable::Build({});
  InputDecoder decoder(&table, true);
  std::vector<InputEvent> events;
  decoder.Feed(bytes.data(), bytes.size(), events);
  decoder.Idle(events);
  std::vector<KeyStroke> keys;
  for (const InputEvent& e : events) {
    if (e.kind == InputEvent::kMouse) {
      ApplyMouseEvent(e.mouse, driver);
    } else {
      keys.push_back(e.key);
    }
  }
  return keys;
}

// An X10 report: button code, column and row, each 32 more.
std::string X10(int code, int column, int row) {
  return std::string("\033[M") + static_cast<char>(32 + code) + static_cast<char>(32 + column) +
         static_cast<char>(32 + row);
}

struct Expect {
  int column, row, buttons;
  bool leftPressed, rightPressed;  // PressCount afterwards
};

TEST(TerminalMouse, ReportsIntoTheDriver) {
  struct {
    const char* what;
    std::string bytes;
    Expect after;
  } cases[] = {
      {"motion only", "\033[<35;51;21M", {51, 21, 0, false, false}},
      {"left press", "\033[<0;10;5M", {10, 5, 1, true, false}},
      // A press released before the program looked still reads as down once.
      {"left press and release", "\033[<0;10;5M\033[<0;10;5m", {10, 5, 1, true, false}},
      {"X10 press and release", X10(0, 10, 5) + X10(3, 10, 5), {10, 5, 1, true, false}},
      {"right press", "\033[<2;1;1M", {1, 1, 2, false, true}},
      {"X10 right press", X10(2, 1, 1), {1, 1, 2, false, true}},
      {"both held", "\033[<0;6;6M\033[<2;6;6M", {6, 6, 3, true, true}},
      {"a drag keeps the button down", "\033[<0;6;6M\033[<32;8;7M", {8, 7, 1, true, false}},
      {"middle button", "\033[<1;6;6M", {6, 6, 0, false, false}},
      {"wheel", "\033[<64;6;6M" + X10(65, 6, 6), {6, 6, 0, false, false}},
      {"with Shift and Ctrl", "\033[<20;6;6M", {6, 6, 1, true, false}},
      {"beyond the screen", "\033[<35;121;41M", {80, 25, 0, false, false}},
      {"X10 bytes beyond 127", X10(35, 200, 100), {80, 25, 0, false, false}},
      {"a cell 0", "\033[<35;0;0M", {1, 1, 0, false, false}},
  };
  for (const auto& c : cases) {
    MouseDriver driver;
    EXPECT_TRUE(Drive(c.bytes, driver).empty()) << c.what << ": a report typed keys";
    MouseReading r = driver.Read();
    EXPECT_EQ(r.column, c.after.column) << c.what;
    EXPECT_EQ(r.row, c.after.row) << c.what;
    EXPECT_EQ(r.buttons, c.after.buttons) << c.what;
    EXPECT_EQ(driver.PressCount(kLeftButton), c.after.leftPressed) << c.what;
    EXPECT_EQ(driver.PressCount(kRightButton), c.after.rightPressed) << c.what;
  }
}

TEST(TerminalMouse, ReleaseEndsTheHold) {
  MouseDriver driver;
  Drive("\033[<0;40;13M", driver);
  EXPECT_EQ(driver.Read().buttons, 1);
  EXPECT_EQ(driver.Read().buttons, 1);  // still held
  Drive("\033[<0;42;13m", driver);
  MouseReading r = driver.Read();
  EXPECT_EQ(r.buttons, 0);
  EXPECT_EQ(r.column, 42);
  // X10 names no button in its release: both go up.
  Drive(X10(0, 42, 13) + X10(2, 42, 13), driver);
  EXPECT_EQ(driver.Read().buttons, 3);
  Drive(X10(3, 42, 13), driver);
  EXPECT_EQ(driver.Read().buttons, 0);
}

// Numbers no terminal sends, as a hostile or broken one might: the report
// is taken with its numbers held in range, nothing overflows, and the
// driver goes on working.
TEST(TerminalMouse, HugeNumbersAreHeldInRange) {
  const char* reports[] = {
      "\033[<35;2147483648;5M",
      "\033[<35;5;2147483648M",
      "\033[<2147483647;2147483647;2147483647M",
      "\033[<4294967296;1;1M",
      "\033[<35;99999999999999999999999999;99999999999999999999999999M",
  };
  for (const char* report : reports) {
    MouseDriver driver;
    driver.OnMove(40, 13);
    Drive(report, driver);
    MouseReading r = driver.Read();
    EXPECT_TRUE(r.column >= 1 && r.column <= 80 && r.row >= 1 && r.row <= 25) << report + 1;
    driver.ForgetPointer();
    Drive(report, driver);  // found again there: the offset takes the difference
    driver.Place(40, 13);
    Drive("\033[<35;3;3M", driver);
    r = driver.Read();
    EXPECT_TRUE(r.column >= 1 && r.column <= 80 && r.row >= 1 && r.row <= 25) << report + 1;
  }
  for (int far : {INT_MAX, INT_MIN}) {
    int other = far == INT_MAX ? INT_MIN : INT_MAX;
    MouseDriver driver;
    driver.OnMove(far, other);
    driver.Place(other, far);
    driver.OnMove(other, far);
    driver.ForgetPointer();
    driver.OnMove(far, other);
    MouseReading r = driver.Read();
    EXPECT_TRUE(r.column >= 1 && r.column <= 80 && r.row >= 1 && r.row <= 25) << far;
  }
}

// In a terminal larger than 80 x 25 the pointer can sit right of column 80
// or below row 25; moving it there must still move the joystick.
TEST(TerminalMouse, MovesBeyondTheScreenStillCount) {
  MouseDriver driver;
  Drive("\033[<35;100;30M", driver);
  driver.Place(40, 13);
  Drive("\033[<35;103;32M", driver);
  MouseReading r = driver.Read();
  EXPECT_EQ(r.column, 43);
  EXPECT_EQ(r.row, 15);
}

// A report's position is a screen cell: presses keep it.
TEST(TerminalMouse, PressesKeepTheirScreenCell) {
  for (const std::string& press : {std::string("\033[<0;10;5M"), X10(0, 10, 5)}) {
    MouseDriver driver;
    Drive("\033[<35;61;21M", driver);
    driver.Place(40, 13);
    Drive(press, driver);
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
    int column, row;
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
      {"as far as a report can be", LastReport{true, -kMaxReportCell, kMaxReportCell, 0}, kMaxReportCell,
       -kMaxReportCell, 5000, true},
  };
  for (const auto& c : cases) EXPECT_EQ(PointerCameBack(c.last, c.column, c.row, c.now), c.cameBack) << c.what;
}

}  // namespace
}  // namespace oq::platform::terminal
