// Key codes: the scan-code table, the mouse judged like a joystick, and
// GetKey's waiting, mouse-over-key priority and button repeat, all in virtual
// time on the headless console.
#include "tui/keyboard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>

#include <utility>
#include <vector>

#include "platform/headless/headless_console.h"

namespace oq::tui {
namespace {

using platform::HeadlessConsole;
using platform::kLeftButton;
using platform::kRightButton;
using platform::MouseReading;
using platform::ScriptExhausted;

TEST(MapScanCodeTest, NamedKeys) {
  const std::pair<int, int> cases[] = {
      {59, kKeyF1},   {68, kKeyF10},  {72, kKeyUp},   {80, kKeyDown}, {75, kKeyLeft},
      {77, kKeyRight}, {71, kKeyHome}, {79, kKeyEnd},  {73, kKeyPgUp}, {81, kKeyPgDn},
      {82, kKeyIns},  {83, kKeyDel},
      {15, kKeyShiftTab}, {137, 143},  // Ctrl-F11 shares Shift-Tab's code
      {133, 139}, {134, 140},          // F11, F12
      {128, 134}, {140, 146},          // Alt-9 and Alt-F12, the ends of the + 6 range
      {16, 144},  {50, 178},           // Alt-Q, Alt-M
      {84, 212},  {113, 241},          // Shift-F1, Alt-F10
      {127, 255},                      // Alt-8
  };
  for (auto [scan, code] : cases) {
    auto mapped = MapScanCode(static_cast<uint8_t>(scan));
    ASSERT_TRUE(mapped.has_value()) << "scan " << scan;
    EXPECT_EQ(*mapped, code) << "scan " << scan;
  }
}

TEST(MapScanCodeTest, EveryScanCodeIsTakenWithItsOffsetOrDropped) {
  // The ranges as the keyboard table lists them; everything else is dropped.
  const std::vector<std::pair<int, int>> plus128 = {{15, 15}, {16, 25}, {30, 38}, {44, 50},
                                                    {59, 68}, {71, 73}, {75, 75}, {77, 77},
                                                    {79, 127}};
  auto in = [](const std::vector<std::pair<int, int>>& ranges, int s) {
    for (auto [lo, hi] : ranges)
      if (s >= lo && s <= hi) return true;
    return false;
  };
  for (int s = 0; s <= 255; ++s) {
    auto mapped = MapScanCode(static_cast<uint8_t>(s));
    if (in(plus128, s)) {
      EXPECT_EQ(mapped, std::optional<uint8_t>(static_cast<uint8_t>(s + 128))) << "scan " << s;
    } else if (s >= 128 && s <= 140) {
      EXPECT_EQ(mapped, std::optional<uint8_t>(static_cast<uint8_t>(s + 6))) << "scan " << s;
    } else {
      EXPECT_FALSE(mapped.has_value()) << "scan " << s;
    }
  }
}

TEST(JudgeMouseTest, ButtonsThenMovementDownUpRightLeft) {
  struct Case {
    int column, row, buttons, threshold;
    std::optional<uint8_t> code;
  };
  const Case cases[] = {
      {40, 13, 0, 1, std::nullopt},
      {40, 14, 0, 1, std::nullopt},     // one row is not a move
      {40, 15, 0, 1, kMouseDown},
      {40, 11, 0, 1, kMouseUp},
      {40, 12, 0, 1, std::nullopt},
      {42, 13, 0, 2, std::nullopt},     // within the horizontal threshold
      {43, 13, 0, 2, kMouseRight},
      {37, 13, 0, 2, kMouseLeft},
      {38, 13, 0, 2, std::nullopt},
      {41, 13, 0, 0, kMouseRight},      // threshold 0: any drift counts
      {45, 15, 0, 1, kMouseDown},       // diagonal: vertical first
      {35, 11, 0, 1, kMouseUp},
      {40, 13, 1, 1, kMouseLeftButton},
      {40, 13, 2, 1, kMouseRightButton},
      {40, 13, 3, 1, std::nullopt},     // both buttons give nothing
      {40, 15, 1, 1, kMouseDown},       // a move replaces the button
      {44, 13, 2, 3, kMouseRight},
  };
  for (const Case& c : cases) {
    MouseReading r{c.column, c.row, c.buttons};
    EXPECT_EQ(JudgeMouse(r, c.threshold), c.code)
        << c.column << "," << c.row << " buttons " << c.buttons << " threshold " << c.threshold;
  }
}

class GetKeyTest : public ::testing::Test {
 protected:
  void SetUp() override { InitKeysAndMouse(); }
  void TearDown() override {
    mousePresent = false;
    mouseXThreshold = 1;
    idleProc = [] {};
    keyProc = [](uint8_t&) {};
  }
  void WithMouse() {
    console.SetMousePresent(true);
    InitKeysAndMouse();
  }
  HeadlessConsole console;
};

TEST_F(GetKeyTest, PlainAndExtendedKeys) {
  console.Text("a\r\x1B");
  console.Scan(59);
  console.Scan(83);
  console.Char(127);
  EXPECT_EQ(GetKey(), 'a');
  EXPECT_EQ(GetKey(), kKeyEnter);
  EXPECT_EQ(GetKey(), kKeyEsc);
  EXPECT_EQ(GetKey(), kKeyF1);
  EXPECT_EQ(GetKey(), kKeyDel);
  EXPECT_EQ(GetKey(), kKeyDelChar);
}

TEST_F(GetKeyTest, WaitsInTheConsoleUntilAKeyIsDue) {
  int idle = 0;
  idleProc = [&] { ++idle; };
  console.Char('k', 5000);
  EXPECT_EQ(GetKey(), 'k');
  EXPECT_EQ(console.NowMs(), 5000);
  EXPECT_LE(idle, 3) << "the wait must sleep, not spin";
  EXPECT_GE(idle, 1);
  EXPECT_THROW(GetKey(), ScriptExhausted);
}

TEST_F(GetKeyTest, DroppedScanCodeReadsTheNextKeyWithoutLookingAtTheMouse) {
  WithMouse();
  console.Scan(3);                // Ctrl-2: not in the table
  console.MouseMove(40, 17, 10);  // would be "down" if the mouse were read again
  console.Char('x', 20);
  EXPECT_EQ(GetKey(), 'x');
  EXPECT_EQ(console.NowMs(), 20);
}

TEST_F(GetKeyTest, KeyProcedureSeesAndMayChangeTheFinishedCode) {
  std::vector<int> seen;
  keyProc = [&](uint8_t& code) {
    seen.push_back(code);
    if (code == 'a') code = 'b';
  };
  console.Text("a");
  console.Scan(72);
  EXPECT_EQ(GetKey(), 'b');
  EXPECT_EQ(GetKey(), kKeyUp);
  EXPECT_EQ(seen, (std::vector<int>{'a', kKeyUp}));
}

TEST_F(GetKeyTest, MouseMovesFromTheRestCell) {
  WithMouse();
  mouseXThreshold = 2;
  struct Step {
    int column, row;
    int code;  // 0: no code, the key typed after it comes instead
  };
  const Step steps[] = {
      {40, 14, 0}, {40, 15, kMouseDown}, {40, 11, kMouseUp},     {42, 13, 0},
      {43, 13, kMouseRight}, {37, 13, kMouseLeft}, {45, 15, kMouseDown},
  };
  // The pointer is put on the rest cell at every call, wherever the real one
  // is: only the drift from there counts.
  int realColumn = 40, realRow = 13;
  int64_t t = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.column << "," << s.row);
    realColumn += s.column - 40;
    realRow += s.row - 13;
    console.MouseMove(realColumn, realRow, t + 10);
    console.Char('k', t + 20);
    int first = GetKey();
    if (s.code) {
      EXPECT_EQ(first, s.code);
      EXPECT_EQ(GetKey(), 'k') << "the key stays for the next call";
    } else {
      EXPECT_EQ(first, 'k');
    }
    t = console.NowMs() + 100;
  }
}

TEST_F(GetKeyTest, PointerIsPutBackAtEveryCall) {
  WithMouse();
  console.MouseMove(40, 17);
  console.Char('q', 1000);
  EXPECT_EQ(GetKey(), kMouseDown);
  // The pointer has not moved since: no second move code.
  EXPECT_EQ(GetKey(), 'q');
}

TEST_F(GetKeyTest, MouseCodeWinsOverAWaitingKey) {
  WithMouse();
  console.Char('k');
  console.Click(kLeftButton);
  EXPECT_EQ(GetKey(), kMouseLeftButton);
  EXPECT_EQ(console.PendingKeys(), 1u);
  EXPECT_EQ(GetKey(), 'k');
}

TEST_F(GetKeyTest, ButtonCodesPauseAndEmptyThePressCounts) {
  WithMouse();
  console.Click(kRightButton);
  console.Click(kRightButton);  // a second press before the program looked
  console.Char('k', 1000);
  EXPECT_EQ(GetKey(), kMouseRightButton);
  EXPECT_EQ(console.NowMs(), 200);
  EXPECT_FALSE(console.Mouse().PressCount(kRightButton));
  EXPECT_EQ(GetKey(), 'k') << "the emptied presses give no second code";
}

TEST_F(GetKeyTest, SecondClickWithinThePauseIsSwallowed) {
  WithMouse();
  for (auto button : {kLeftButton, kRightButton}) {
    SCOPED_TRACE(button);
    const int64_t t = console.NowMs();
    console.Click(button, t);
    console.Click(button, t + 120);  // a fast double click
    console.Char('k', t + 500);
    EXPECT_EQ(GetKey(), button == kLeftButton ? kMouseLeftButton : kMouseRightButton);
    EXPECT_EQ(GetKey(), 'k');
  }
}

// A wait that any key ends: a button still held after it counts as up for
// the next screen until it is let go and pressed again.
TEST_F(GetKeyTest, GetKeyOnceLeavesNoHeldButtonBehind) {
  WithMouse();
  console.MouseButton(kRightButton, true);
  console.MouseButton(kRightButton, false, 900);
  console.Char('k', 1000);
  console.Click(kRightButton, 1100);
  EXPECT_EQ(GetKeyOnce(), kMouseRightButton);
  EXPECT_EQ(console.NowMs(), 200);
  EXPECT_EQ(GetKey(), 'k') << "the hold that ended the wait acted again";
  EXPECT_EQ(GetKey(), kMouseRightButton) << "a new press counts";
}

TEST_F(GetKeyTest, HeldButtonRepeatsAtLeast200MsApart) {
  WithMouse();
  console.MouseButton(kLeftButton, true);
  console.MouseButton(kLeftButton, false, 550);
  console.Char('k', 700);
  std::vector<int64_t> times;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(GetKey(), kMouseLeftButton);
    times.push_back(console.NowMs());
  }
  EXPECT_EQ(times, (std::vector<int64_t>{200, 400, 600}));
  // Released during the third pause: the fourth call sees the button up.
  EXPECT_EQ(GetKey(), 'k');
}

// A target at screen cell (10, 5) only.
int TargetAt10x5(int column, int row) { return column == 10 && row == 5 ? 7 : 0; }

TEST_F(GetKeyTest, PointedTargetIsWhereTheLeftPressWentDown) {
  WithMouse();
  console.ClickAt(10, 5);  // far from the rest cell, yet no move code
  console.ClickAt(11, 5, 1000);  // beside the target
  // The joystick's moves say nothing of cells, even back over the target.
  console.MouseMove(14, 5, 2000);
  console.MouseMove(10, 5, 2500);
  console.Click(kLeftButton, 3000);
  console.ClickAt(10, 5, 4000);
  console.Char(kMouseLeftButton, 5000);  // typed, not clicked
  console.Click(kRightButton, 6000);
  EXPECT_EQ(GetKey(), kMouseLeftButton);
  EXPECT_EQ(PointedTarget(TargetAt10x5), 7);
  EXPECT_EQ(PointedTarget(TargetAt10x5), 0) << "one answer per code";
  EXPECT_EQ(GetKey(), kMouseLeftButton);
  EXPECT_EQ(PointedTarget(TargetAt10x5), 0);
  EXPECT_EQ(GetKey(), kMouseRight);
  EXPECT_EQ(GetKey(), kMouseLeft);
  EXPECT_EQ(GetKey(), kMouseLeftButton);
  EXPECT_EQ(PointedTarget(TargetAt10x5), 0);
  EXPECT_EQ(GetKey(), kMouseLeftButton);
  EXPECT_EQ(GetKey(), kMouseLeftButton);
  EXPECT_EQ(PointedTarget(TargetAt10x5), 0) << "a typed code has no press behind it";
  EXPECT_EQ(GetKey(), kMouseRightButton);
  EXPECT_EQ(PointedTarget(TargetAt10x5), 0) << "only the left button points";
}

// Held on a target, the button acts once; held anywhere else it repeats as
// it always has.
TEST_F(GetKeyTest, AButtonHeldOnATargetGivesOneCode) {
  WithMouse();
  console.PointAt(10, 5);
  console.MouseButton(kLeftButton, true);
  console.MouseButton(kLeftButton, false, 1500);
  console.Char('k', 2000);
  console.PointAt(30, 5, 3000);
  console.MouseButton(kLeftButton, true, 3000);
  console.MouseButton(kLeftButton, false, 3300);
  EXPECT_EQ(GetKey(), kMouseLeftButton);
  EXPECT_EQ(PointedTarget(TargetAt10x5), 7);
  EXPECT_EQ(GetKey(), 'k');
  EXPECT_EQ(console.NowMs(), 2000);
  EXPECT_EQ(GetKey(), kMouseLeftButton);
  EXPECT_EQ(PointedTarget(TargetAt10x5), 0);
  EXPECT_EQ(GetKey(), kMouseLeftButton) << "held off every target: it repeats";
  EXPECT_EQ(console.NowMs(), 3400);
}

TEST_F(GetKeyTest, BothButtonsTogetherGiveNoCode) {
  WithMouse();
  console.MouseButton(kLeftButton, true);
  console.MouseButton(kRightButton, true);
  console.Char('k', 300);
  EXPECT_EQ(GetKey(), 'k');
  EXPECT_EQ(console.NowMs(), 300);
}

TEST_F(GetKeyTest, WithoutAMouseOnlyTypedCharactersGiveMouseCodes) {
  ASSERT_FALSE(mousePresent);
  console.Click(kLeftButton);
  console.MouseMove(70, 2);
  console.Char(kMouseLeftButton, 10);
  EXPECT_EQ(GetKey(), kMouseLeftButton);
  EXPECT_EQ(console.NowMs(), 10);
  EXPECT_THROW(GetKey(), ScriptExhausted);
}

// Where F1-F10 mean something, Alt-1 ... Alt-0 stand for them; a character
// typed with the same code, the other Alt keys and the mouse stay as they are.
TEST_F(GetKeyTest, AltDigitsComeAsFunctionKeysWhereAsked) {
  WithMouse();
  struct {
    const char* what;
    std::function<void()> script;
    uint8_t plain, asked;
  } cases[] = {
      {"Alt-1", [&] { console.Scan(120); }, 248, kKeyF1},
      {"Alt-8", [&] { console.Scan(127); }, 255, kKeyF8},
      {"Alt-9", [&] { console.Scan(128); }, 134, kKeyF9},
      {"Alt-0", [&] { console.Scan(129); }, 135, kKeyF10},
      {"Alt-minus", [&] { console.Scan(130); }, 136, 136},
      {"F10 itself", [&] { console.Scan(68); }, kKeyF10, kKeyF10},
      {"typed c cedilla", [&] { console.Char(135); }, 135, 135},
      {"typed degree sign", [&] { console.Char(248); }, 248, 248},
      {"a letter", [&] { console.Char('q'); }, 'q', 'q'},
  };
  for (const auto& c : cases) {
    c.script();
    EXPECT_EQ(GetKey(), c.plain) << c.what;
    c.script();
    EXPECT_EQ(GetKeyAltDigitsAsF(), c.asked) << c.what;
  }
  // A mouse code after an Alt-digit is the mouse's.
  console.Scan(120);
  EXPECT_EQ(GetKeyAltDigitsAsF(), kKeyF1);
  console.MouseMove(40, 16);
  EXPECT_EQ(GetKeyAltDigitsAsF(), kMouseDown);
  // A code the key procedure made, not the key pressed, is what counts.
  keyProc = [](uint8_t& code) {
    if (code == 248) code = 'z';
  };
  console.Scan(120);
  EXPECT_EQ(GetKeyAltDigitsAsF(), 'z');
}

TEST_F(GetKeyTest, InitKeysAndMouseFollowsTheDriver) {
  mouseXThreshold = 3;
  console.SetMousePresent(false);
  InitKeysAndMouse();
  EXPECT_FALSE(mousePresent);
  EXPECT_EQ(mouseXThreshold, 3) << "without a mouse the threshold is left alone";
  console.SetMousePresent(true);
  InitKeysAndMouse();
  EXPECT_TRUE(mousePresent);
  EXPECT_EQ(mouseXThreshold, 1);
}

}  // namespace
}  // namespace oq::tui
