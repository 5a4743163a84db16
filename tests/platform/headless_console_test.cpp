// The scripted console that every screen test stands on: its virtual clock,
// events due at virtual times, waits that jump the clock, the type-ahead
// flush, and the records it keeps.
#include "platform/headless/headless_console.h"

#include <gtest/gtest.h>

#include <string>

namespace oq::platform {
namespace {

TEST(HeadlessConsoleTest, InstallsItselfAndUninstallsWhenGone) {
  {
    // The inner block ends the console's life before the last check, so its destructor has already
    // run when ConsoleInstalled is asked.
    HeadlessConsole console;
    EXPECT_EQ(&TheConsole(), &console);
  }
  EXPECT_FALSE(ConsoleInstalled());
}

TEST(HeadlessConsoleTest, KeysBecomeVisibleWhenTheClockReachesThem) {
  HeadlessConsole console;
  console.Char('a', 100);
  console.Scan(59, 50);  // scripted later, due earlier
  EXPECT_FALSE(console.KeyWaiting());
  // The clock stops at 49, one short of the scan key; the next millisecond makes it due, while the
  // 'a' at 100 stays out of sight.
  console.Delay(49);
  EXPECT_FALSE(console.KeyWaiting());
  console.Delay(1);
  EXPECT_TRUE(console.KeyWaiting());
  EXPECT_EQ(console.ReadKey(), ExtendedKey(59));
  EXPECT_FALSE(console.KeyWaiting());
  EXPECT_EQ(console.NowMs(), 50);
  // Reading blocks: the clock jumps to the key.
  EXPECT_EQ(console.ReadKey(), CharKey('a'));
  EXPECT_EQ(console.NowMs(), 100);
  // With the script used up there is no later time to jump to, so a blocking read throws where it
  // would otherwise hang the test.
  EXPECT_THROW(console.ReadKey(), ScriptExhausted);
}

TEST(HeadlessConsoleTest, EqualTimesKeepTheirScriptedOrder) {
  HeadlessConsole console;
  console.Text("abc", 10);
  // All four keys are due at 10, so only the order of scripting can settle theirs. If Text spaced
  // its characters out, the d would come before the b.
  console.Char('d', 10);
  std::string got;
  for (int i = 0; i < 4; ++i) got += static_cast<char>(console.ReadKey().ch);
  EXPECT_EQ(got, "abcd");
}

TEST(HeadlessConsoleTest, DelayTakesInWhatFallsDueDuringItAndEndsOnTime) {
  HeadlessConsole console;
  console.SetMousePresent(true);
  console.Char('k', 30);
  console.MouseButton(kLeftButton, true, 60);
  console.Char('l', 500);
  // The delay runs from 0 to 200 and passes the key at 30 and the press at 60 without ending
  // early; the key at 500 is not yet pending.
  console.Delay(200);
  EXPECT_EQ(console.NowMs(), 200);
  EXPECT_EQ(console.PendingKeys(), 1u);
  EXPECT_TRUE(console.Mouse().PressCount(kLeftButton));
  console.Delay(-5);
  EXPECT_EQ(console.NowMs(), 200);
}

TEST(HeadlessConsoleTest, WaitForInputJumpsToTheNextInput) {
  HeadlessConsole console;
  console.SetMousePresent(true);
  console.MouseMove(45, 13, 300);
  console.Char('k', 900);
  console.WaitForInput();
  EXPECT_EQ(console.NowMs(), 300) << "a mouse report ends the wait too";
  EXPECT_EQ(console.Mouse().Read().column, 45);
  console.WaitForInput();
  EXPECT_EQ(console.NowMs(), 900);
  console.WaitForInput();  // a key is waiting: returns at once
  EXPECT_EQ(console.NowMs(), 900);
  console.ReadKey();
  EXPECT_THROW(console.WaitForInput(), ScriptExhausted);
}

TEST(HeadlessConsoleTest, WaitForInputSeesAMouseReportTakenInByAPoll) {
  HeadlessConsole console;
  console.SetMousePresent(true);
  console.MouseMove(40, 20);
  EXPECT_FALSE(console.KeyWaiting());  // takes the report in
  console.WaitForInput();               // must not sleep past it
  EXPECT_EQ(console.Mouse().Read().row, 20);
  EXPECT_THROW(console.WaitForInput(), ScriptExhausted);
}

TEST(HeadlessConsoleTest, WithoutAMouseItsEventsWakeNobody) {
  HeadlessConsole console;
  console.MouseMove(1, 1, 10);
  console.Click(kRightButton, 20);
  console.Char('k', 30);
  // The clock runs past the mouse events at 10 and 20 and stops only for the key. The column still
  // reads 40, not the scripted 1.
  console.WaitForInput();
  EXPECT_EQ(console.NowMs(), 30);
  EXPECT_EQ(console.Mouse().Read().column, 40);
  EXPECT_FALSE(console.Mouse().PressCount(kRightButton));
}

TEST(HeadlessConsoleTest, FlushKeysDropsOnlyWhatIsAlreadyTyped) {
  HeadlessConsole console;
  console.Text("ab");
  console.Char('c', 1000);
  console.FlushKeys();
  EXPECT_FALSE(console.KeyWaiting());
  EXPECT_EQ(console.ReadKey(), CharKey('c'));
  EXPECT_TRUE(console.ScriptEmpty());
}

TEST(HeadlessConsoleTest, PollingWithoutEverWaitingFailsLoudly) {
  HeadlessConsole console;
  console.Char('k', 10);
  // Polling does not move the clock, so the key at 10 can never come due and the loop would spin
  // forever; the exception turns that into a failure.
  EXPECT_THROW(
      {
        while (!console.KeyWaiting()) {
        }
      },
      BusyWaiting);
  // Polling between real pauses is fine however long it goes on.
  HeadlessConsole patient;
  // Ten more polls than the limit, so the loop passes only if a Delay between polls starts the
  // count afresh.
  const int polls = HeadlessConsole::kBusyPollLimit + 10;
  patient.Char('k', polls);
  int n = 0;
  while (!patient.KeyWaiting()) {
    patient.Delay(1);
    ++n;
  }
  EXPECT_EQ(n, polls);
}

TEST(HeadlessConsoleTest, RecordsTonesPrinterAndPresents) {
  HeadlessConsole console;
  console.Delay(10);
  console.Tone(220, 200);
  ASSERT_EQ(console.Tones().size(), 1u);
  EXPECT_EQ(console.Tones()[0].at, 10);
  // A tone blocks for its length: started at 10 and lasting 200, it leaves the clock at 210.
  EXPECT_EQ(console.NowMs(), 210);

  // Only a job the printer took is recorded.
  EXPECT_FALSE(console.PrinterReady());
  EXPECT_FALSE(console.PrinterWrite("lost"));
  console.SetPrinterReady(true);
  EXPECT_TRUE(console.PrinterReady());
  EXPECT_TRUE(console.PrinterWrite("form\r\n"));
  console.SetPrinterRefuses(true);
  EXPECT_FALSE(console.PrinterWrite("refused"));
  EXPECT_EQ(console.Printed(), "form\r\n");

  // Compared as differences, because the delay and tone above may already have presented.
  int pushed = console.Presents();
  int calls = console.PresentCalls();
  console.KeyWaiting();  // nothing changed: a call, but nothing to push
  EXPECT_EQ(console.Presents(), pushed);
  EXPECT_EQ(console.PresentCalls(), calls + 1);
  console.Screen().Put(1, 1, 'x', 0x07);
  console.Delay(1);  // about to block: the change is pushed
  EXPECT_EQ(console.Presents(), pushed + 1);
  // Moving the cursor counts as a change even when no cell differs.
  console.Screen().SetCursor(5, 5);
  console.KeyWaiting();
  EXPECT_EQ(console.Presents(), pushed + 2);
}

TEST(HeadlessConsoleTest, ScreenInspection) {
  HeadlessConsole console;
  console.Screen().Put(3, 2, 0xDB, 0x4E);
  console.Screen().Put(4, 2, 'A', 0x1E);
  console.Screen().SetCursor(9, 8);
  console.Screen().SetCursorLines(0, 7);
  // The literal is split because a hex escape takes in every hex digit after it, and 'A' is one.
  EXPECT_EQ(console.Bytes(2, 2, 4), " \xDB" "A ");
  EXPECT_EQ(console.Attrs(3, 2, 2), "\x4E\x1E");
  // The block glyph is three bytes in UTF-8, so two spaces, the glyph and the A make six.
  EXPECT_EQ(console.RowText(2).substr(0, 6), "  \u2588A");
  // Row 1 takes 80 blanks and one separator byte, so row 2 begins at offset 81.
  EXPECT_EQ(console.Dump().substr(81, 6), "  \u2588A");
  EXPECT_EQ(console.CursorColumn(), 9);
  EXPECT_EQ(console.CursorRow(), 8);
  EXPECT_EQ(console.Shape(), CursorShape::Block);
}

}  // namespace
}  // namespace oq::platform
