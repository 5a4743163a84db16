// The mouse driver in the PC program's terms: placing the pointer as an
// offset over the real one, readings kept on the screen, a pointer found
// again after it was lost, clicks that come and go between two looks,
// per-button press counts, a press held through a reset, and where each
// press went down for pointing.
#include "platform/mouse_driver.h"

#include <gtest/gtest.h>

namespace oq::platform {
namespace {

TEST(MouseDriverTest, PlacingMakesLaterMovesRelativeToThePlace) {
  MouseDriver m;
  m.OnMove(70, 3);
  m.Place(40, 13);
  EXPECT_EQ(m.Read().column, 40);
  EXPECT_EQ(m.Read().row, 13);
  m.OnMove(73, 1);  // the real pointer moves 3 right and 2 up
  EXPECT_EQ(m.Read().column, 43);
  EXPECT_EQ(m.Read().row, 11);
}

TEST(MouseDriverTest, ReadingsStayOnTheScreen) {
  MouseDriver m;
  m.OnMove(1, 1);
  m.Place(40, 13);
  m.OnMove(80, 25);  // would be 119, 37
  EXPECT_EQ(m.Read().column, 80);
  EXPECT_EQ(m.Read().row, 25);
  m.Place(1, 1);
  m.OnMove(1, 1);
  EXPECT_EQ(m.Read().column, 1);
  EXPECT_EQ(m.Read().row, 1);
}

TEST(MouseDriverTest, AForgottenPointerIsFoundWithoutMoving) {
  MouseDriver m;
  m.Place(40, 13);
  m.ForgetPointer();
  m.OnMove(70, 3);  // wherever the real pointer turns out to be
  EXPECT_EQ(m.Read().column, 40);
  EXPECT_EQ(m.Read().row, 13);
  m.OnMove(70, 5);  // from there, moves count again
  EXPECT_EQ(m.Read().column, 40);
  EXPECT_EQ(m.Read().row, 15);
  // Placed again while lost: the place holds until the pointer is found.
  m.ForgetPointer();
  m.Place(40, 13);
  m.OnMove(2, 24);
  EXPECT_EQ(m.Read().column, 40);
  EXPECT_EQ(m.Read().row, 13);
}

TEST(MouseDriverTest, AClickBetweenTwoLooksReadsAsDownOnce) {
  MouseDriver m;
  m.OnButton(kLeftButton, true);
  m.OnButton(kLeftButton, false);
  EXPECT_EQ(m.Read().buttons, 1);
  EXPECT_EQ(m.Read().buttons, 0);
  m.OnButton(kRightButton, true);
  EXPECT_EQ(m.Read().buttons, 2);
  EXPECT_EQ(m.Read().buttons, 2) << "held down";
  m.OnButton(kLeftButton, true);
  EXPECT_EQ(m.Read().buttons, 3);
}

TEST(MouseDriverTest, PressCountsArePerButtonAndEmptiedByTheQuery) {
  MouseDriver m;
  m.OnButton(kLeftButton, true);
  m.OnButton(kLeftButton, true);  // no release between: still one press
  m.OnButton(kLeftButton, false);
  m.OnButton(kLeftButton, true);
  EXPECT_FALSE(m.PressCount(kRightButton));
  EXPECT_TRUE(m.PressCount(kLeftButton));
  EXPECT_FALSE(m.PressCount(kLeftButton));
  m.OnButton(kLeftButton, false);
  m.Read();
  m.OnButton(kRightButton, true);
  m.OnButton(kRightButton, false);
  m.Reset();
  EXPECT_FALSE(m.PressCount(kRightButton)) << "a reset clears the counts";
  EXPECT_EQ(m.Read().buttons, 0) << "and the latched click";
}

// A second click during a button code's pause is emptied with the count;
// had its latch stayed, the next look would act on it a second time.
TEST(MouseDriverTest, PressCountEmptiesTheLatchToo) {
  MouseDriver m;
  m.OnButton(kLeftButton, true);
  m.OnButton(kLeftButton, false);
  EXPECT_TRUE(m.PressCount(kLeftButton));
  EXPECT_EQ(m.Read().buttons, 0);
}

TEST(MouseDriverTest, AButtonHeldThroughAResetIsUpUntilPressedAnew) {
  MouseDriver m;
  m.OnButton(kRightButton, true);
  m.OnButton(kLeftButton, true);
  EXPECT_EQ(m.Read().buttons, 3);
  m.Reset();
  EXPECT_EQ(m.Read().buttons, 0);
  m.OnButton(kRightButton, true);  // a repeated report of the same hold
  EXPECT_EQ(m.Read().buttons, 0);
  EXPECT_FALSE(m.PressCount(kRightButton));
  m.OnButton(kRightButton, false);
  m.OnButton(kRightButton, true);
  EXPECT_EQ(m.Read().buttons, 2) << "pressed anew";
  EXPECT_TRUE(m.PressCount(kRightButton));
  m.OnButton(kLeftButton, false);
  m.OnButton(kLeftButton, true);
  m.OnButton(kLeftButton, false);
  EXPECT_EQ(m.Read().buttons, 3) << "a new click of the other button is latched as ever";
}

// Pointing uses the real pointer's cell, never the joystick's reading, and
// only where a report said which cell the pointer is over.
TEST(MouseDriverTest, APressKeepsTheCellItWentDownOn) {
  MouseDriver m;
  m.OnButton(kLeftButton, true);
  EXPECT_FALSE(m.LastPress(kLeftButton).located) << "no report has said where the pointer is";
  m.OnButton(kLeftButton, false);

  m.OnMove(70, 3);
  m.Place(40, 13);
  m.OnButton(kLeftButton, true);
  MousePress p = m.LastPress(kLeftButton);
  EXPECT_TRUE(p.located);
  EXPECT_EQ(p.column, 70);
  EXPECT_EQ(p.row, 3);
  EXPECT_EQ(m.Read().column, 40) << "the reading stays the joystick's";
  m.OnMove(72, 4);  // dragged while held: the press stays where it began
  EXPECT_EQ(m.LastPress(kLeftButton).column, 70);
  EXPECT_FALSE(m.LastPress(kRightButton).located) << "kept per button";
  m.OnButton(kLeftButton, false);
  m.Reset();
  EXPECT_EQ(m.LastPress(kLeftButton).column, 70) << "a reset does not forget it";

  m.OnMove(90, 30);  // a terminal larger than the screen
  m.OnButton(kLeftButton, true);
  EXPECT_EQ(m.LastPress(kLeftButton).column, 90);
  EXPECT_EQ(m.LastPress(kLeftButton).row, 30);
  m.OnButton(kLeftButton, false);

  m.OnMove(10, 10, false);  // a pointer that moves but is over no known cell
  m.OnButton(kLeftButton, true);
  EXPECT_FALSE(m.LastPress(kLeftButton).located);
}

TEST(MouseDriverTest, AClaimedPressIsUpUntilPressedAnew) {
  MouseDriver m;
  m.OnMove(5, 5);
  m.OnButton(kLeftButton, true);
  EXPECT_EQ(m.Read().buttons, 1);
  m.ClaimPress(kLeftButton);
  EXPECT_EQ(m.Read().buttons, 0);
  m.OnButton(kRightButton, true);
  EXPECT_EQ(m.Read().buttons, 2) << "the other button is not claimed";
  m.OnButton(kRightButton, false);
  m.OnButton(kLeftButton, false);
  m.OnButton(kLeftButton, true);
  EXPECT_EQ(m.Read().buttons, 1) << "pressed anew";
  // A click already over when it is claimed leaves nothing to swallow.
  m.OnButton(kLeftButton, false);
  m.Read();
  m.ClaimPress(kLeftButton);
  m.OnButton(kLeftButton, true);
  EXPECT_EQ(m.Read().buttons, 1);
}

}  // namespace
}  // namespace oq::platform
