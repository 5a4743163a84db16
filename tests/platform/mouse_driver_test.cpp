// The mouse driver in the PC program's terms: placing the pointer as an
// offset over the real one, readings kept on the screen, a pointer found
// again after it was lost, clicks that come and go between two looks,
// per-button press counts, and a press held through a reset.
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

}  // namespace
}  // namespace oq::platform
