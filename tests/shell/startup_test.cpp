// Start-up and shut-down: the exact "/nl" test, the cursor off around the
// logo, the footer prepared before it, and the clean screen and exit code
// after Quit.
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/headless_console.h"
#include "platform/text_output.h"
#include "tui/cursor.h"
#include "tui/keyboard.h"
#include "tui/screen_writer.h"
#include "tui/windows.h"

namespace oq::shell {
namespace {

using platform::CursorShape;
using platform::HeadlessConsole;

class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    realLogo_ = logoScreen;
    logoScreen = [this] {
      ++logoRuns_;
      shapeDuringLogo_ = console_.Screen().Shape();
      thresholdDuringLogo_ = tui::mouseXThreshold;
    };
  }
  void TearDown() override { logoScreen = realLogo_; }

  void Quit(int64_t at) { console_.Scan(tui::kKeyF3 - 128, at); }

  ProgramMenu PlayOnlyMenu(std::function<void()> play = [] {}) {
    return {{"Play Oquilane", std::move(play)}, {"Announcement", [] {}}, {"Quit", nullptr}};
  }

  HeadlessConsole console_;
  std::function<void()> realLogo_;
  int logoRuns_ = 0;
  CursorShape shapeDuringLogo_ = CursorShape::Normal;
  int thresholdDuringLogo_ = 0;
};

TEST_F(StartUpTest, LogoUnlessTheFirstArgumentIsExactlySlashNl) {
  struct Case {
    std::vector<std::string> args;
    bool logo;
  };
  const Case cases[] = {
      {{}, true},
      {{"/nl"}, false},
      {{"/nl", "more"}, false},
      {{"/NL"}, true},
      {{"/Nl"}, true},
      {{"/nlx"}, true},
      {{"nl"}, true},
      {{"x", "/nl"}, true},
      {{""}, true},
  };
  int64_t at = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args[0]);
    logoRuns_ = 0;
    Quit(at += 10);
    EXPECT_EQ(StartUp(c.args, PlayOnlyMenu()), 0);
    EXPECT_EQ(logoRuns_, c.logo ? 1 : 0);
    EXPECT_TRUE(console_.ScriptEmpty());
  }
}

TEST_F(StartUpTest, LogoRunsWithTheCursorOffAfterTheFooterIsPrepared) {
  console_.SetMousePresent(true);
  bool menuSawNormalCursor = false;
  ProgramMenu menu = PlayOnlyMenu([&] { menuSawNormalCursor = true; });
  console_.Scan(tui::kKeyF1 - 128, 10);
  Quit(20);
  StartUp({}, menu);
  EXPECT_EQ(logoRuns_, 1);
  EXPECT_EQ(shapeDuringLogo_, CursorShape::Hidden);
  // The mouse was found (threshold 1), then the footer set it to 3.
  EXPECT_EQ(thresholdDuringLogo_, 3);
  EXPECT_TRUE(menuSawNormalCursor);
  EXPECT_EQ(tui::mouseXThreshold, 2);  // the menu's setting outlives it
}

TEST_F(StartUpTest, ShutDownLeavesAClearScreenAndNormalCursor) {
  // The subsystem that ran last narrows the text window and changes colours
  // and the cursor; the shut-down must not care.
  ProgramMenu menu = PlayOnlyMenu([] {
    platform::Crt().SetWindow(10, 10, 20, 20);
    platform::Crt().SetAttr(0x1E);
    tui::SetCursorShape('F');
    tui::ClearArea(1, 1, 80, 25, 15, 4);
  });
  console_.Scan(tui::kKeyF1 - 128, 10);
  Quit(20);
  EXPECT_EQ(StartUp({"/nl"}, menu), 0);
  for (int r = 1; r <= 25; ++r) {
    ASSERT_EQ(console_.Bytes(1, r, 80), std::string(80, ' ')) << "row " << r;
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(console_.AttrAt(c, r), 0x07) << c << "," << r;
  }
  EXPECT_EQ(console_.Screen().Shape(), CursorShape::Normal);
  EXPECT_EQ(console_.Screen().CursorColumn(), 1);
  EXPECT_EQ(console_.Screen().CursorRow(), 1);
  EXPECT_EQ(tui::OpenWindowCount(), 0);
}

}  // namespace
}  // namespace oq::shell
