// The main menu of both programs: dispatch by F-key and Enter, the last
// choice kept highlighted, Esc and the right button only moving to Quit, and
// the banner and footer repainted after every item that returns.
#include "shell/main_menu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless_console.h"
#include "shell/announcement.h"
#include "tui/common.h"
#include "tui/keyboard.h"
#include "tui/screen_writer.h"
#include "text/text_helpers.h"
#include "tui/windows.h"

namespace oq::shell {
namespace {

using platform::HeadlessConsole;
using platform::ScriptExhausted;

class MainMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tui::InitKeysAndMouse();
    tui::InitWindows();
    tui::PrepareFooter();
  }

  // The menu empties the type-ahead each time it opens, so every key is due
  // a little later than the one before, as a user's would be.
  void Keys(const std::vector<uint8_t>& codes) {
    for (uint8_t code : codes) {
      at_ += 10;
      if (code >= 128)
        console_.Scan(static_cast<uint8_t>(code - 128), at_);
      else
        console_.Char(code, at_);
    }
  }

  // An action that records itself and leaves the screen in a mess, as a
  // subsystem may.
  std::function<void()> Action(const char* name) {
    return [this, name] {
      log_ += name;
      log_ += ' ';
      tui::ClearArea(1, 1, 80, 25, 14, 2);
    };
  }

  ProgramMenu FullProgram() {
    return {{"Create Oquilane", Action("create")},
            {"Play Oquilane", Action("play")},
            {"Announcement", Action("announce")},
            {"Quit", nullptr}};
  }
  ProgramMenu PlayProgram() {
    return {{"Play Oquilane", Action("play")}, {"Announcement", Action("announce")}, {"Quit", nullptr}};
  }

  // The row of the one highlighted item, by its marker (column 30 in the
  // full program, 31 in the narrower player-only box); -1 for more than one.
  int MarkedRow() const {
    int found = 0;
    for (int r = 14; r <= 17; ++r)
      for (int c = 30; c <= 31; ++c)
        if (console_.CharAt(c, r) == 0x10) found = found ? -1 : r;
    return found;
  }

  bool BackgroundPainted() const {
    return console_.Bytes(2, 2, 78) == text::PadCenter(tui::kMakerBanner, 78, ' ') && console_.Bytes(1, 24, 80) == tui::FooterLine24() &&
           console_.Bytes(1, 25, 80) == tui::FooterLine25() && console_.CharAt(1, 10) == 0xB2;
  }

  HeadlessConsole console_;
  int64_t at_ = 0;
  std::string log_;
};

TEST_F(MainMenuTest, FirstScreen) {
  Keys({});
  EXPECT_THROW(RunMainMenu(FullProgram()), ScriptExhausted);
  EXPECT_TRUE(BackgroundPainted());
  EXPECT_EQ(console_.Bytes(2, 2, 78), std::string(28, ' ') + "* * *  MEROVANE  * * *" + std::string(28, ' '));
  EXPECT_EQ(console_.AttrAt(2, 2), tui::ColorAttr(15, 4));
  EXPECT_EQ(console_.Bytes(33, 11, 15), "O Q U I L A N E");
  EXPECT_EQ(console_.Bytes(35, 12, 11), "Version 1.0");
  EXPECT_EQ(console_.Bytes(31, 14, 18), "F1 Create Oquilane");
  EXPECT_EQ(console_.Bytes(31, 17, 18), "F4 Quit           ");
  EXPECT_EQ(MarkedRow(), 14);
}

TEST_F(MainMenuTest, ChosenItemRunsAndStaysHighlighted) {
  Keys({tui::kKeyF2});
  EXPECT_THROW(RunMainMenu(FullProgram()), ScriptExhausted);
  EXPECT_EQ(log_, "play ");
  EXPECT_TRUE(BackgroundPainted());
  EXPECT_EQ(MarkedRow(), 15);
  EXPECT_EQ(console_.Bytes(31, 15, 13), "F2 Play Oquil");
  EXPECT_EQ(console_.AttrAt(31, 15), tui::ColorAttr(15, 4));
}

TEST_F(MainMenuTest, DispatchOfBothPrograms) {
  struct Case {
    const char* what;
    bool full;
    std::vector<uint8_t> keys;
    const char* log;
  };
  const Case cases[] = {
      {"F1 creates", true, {tui::kKeyF1, tui::kKeyF4}, "create "},
      {"F2 plays", true, {tui::kKeyF2, tui::kKeyF4}, "play "},
      {"F3 announces", true, {tui::kKeyF3, tui::kKeyF4}, "announce "},
      {"F4 quits", true, {tui::kKeyF4}, ""},
      {"Enter repeats the last choice", true, {tui::kKeyF2, tui::kKeyEnter, tui::kKeyF4}, "play play "},
      {"Down from the last choice", true, {tui::kKeyF1, tui::kKeyDown, tui::kKeyEnter, tui::kKeyF4},
       "create play "},
      {"Esc then Enter quits", true, {tui::kKeyF2, tui::kKeyEsc, tui::kKeyEnter}, "play "},
      {"play-only F1 plays", false, {tui::kKeyF1, tui::kKeyF3}, "play "},
      {"play-only F2 announces", false, {tui::kKeyF2, tui::kKeyF3}, "announce "},
      {"play-only F4 is no item", false, {tui::kKeyF4, tui::kKeyF3}, ""},
      {"play-only End and Enter quit", false, {tui::kKeyEnd, tui::kKeyEnter}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log_.clear();
    Keys(c.keys);
    RunMainMenu(c.full ? FullProgram() : PlayProgram());
    EXPECT_EQ(log_, c.log);
    EXPECT_TRUE(console_.ScriptEmpty());
  }
}

TEST_F(MainMenuTest, EscAndRightButtonOnlyMoveToQuit) {
  Keys({tui::kKeyEsc});
  EXPECT_THROW(RunMainMenu(FullProgram()), ScriptExhausted);
  EXPECT_EQ(MarkedRow(), 17);

  console_.SetMousePresent(true);
  tui::InitKeysAndMouse();
  at_ += 10;
  console_.Click(platform::kRightButton, at_);
  EXPECT_THROW(RunMainMenu(PlayProgram()), ScriptExhausted);
  EXPECT_EQ(MarkedRow(), 16);  // Quit is item 3 of the player-only menu
  EXPECT_EQ(log_, "");
}

TEST_F(MainMenuTest, QuitLeavesTheMenuAsItWas) {
  // No repaint after Quit: a screen drawn over the menu by nobody stays as the
  // menu left it, with Quit highlighted.
  Keys({tui::kKeyF4});
  RunMainMenu(FullProgram());
  EXPECT_EQ(MarkedRow(), 17);
  EXPECT_TRUE(BackgroundPainted());
}

TEST_F(MainMenuTest, KeysTypedAheadAreDiscarded) {
  // F1 is already waiting when the menu opens; only the later F4 counts.
  console_.Scan(tui::kKeyF1 - 128);
  Keys({tui::kKeyF4});
  RunMainMenu(FullProgram());
  EXPECT_EQ(log_, "");
}

TEST_F(MainMenuTest, AnnouncementWaitsForAKeyAndTheMenuComesBack) {
  platform::CursorShape shapeWhileShown = platform::CursorShape::Normal;
  tui::keyProc = [&](uint8_t&) { shapeWhileShown = console_.Shape(); };
  Keys({'x'});
  RunAnnouncement();
  tui::keyProc = [](uint8_t&) {};
  EXPECT_EQ(shapeWhileShown, platform::CursorShape::Hidden) << "no cursor on a page without a field";
  EXPECT_EQ(console_.Shape(), platform::CursorShape::Normal);
  EXPECT_TRUE(console_.ScriptEmpty());
  EXPECT_EQ(console_.CharAt(1, 1), 0xC9);
  EXPECT_EQ(console_.Bytes(4, 4, 28), "Other programs from MEROVANE");
  EXPECT_EQ(console_.Bytes(1, 24, 80), tui::FooterLine24());
  EXPECT_EQ(console_.Printed(), "");

  ProgramMenu menu = FullProgram();
  menu[2].run = RunAnnouncement;
  Keys({tui::kKeyF3, 'x'});
  EXPECT_THROW(RunMainMenu(menu), ScriptExhausted);
  EXPECT_TRUE(console_.ScriptEmpty());
  EXPECT_TRUE(BackgroundPainted());
  EXPECT_EQ(MarkedRow(), 16);
}

TEST_F(MainMenuTest, AnnouncementPrintsTheRequestForm) {
  // No printer, or one that refuses the job: the popup, nothing printed, and
  // the page is back for another try.
  for (bool ready : {false, true}) {
    SCOPED_TRACE(ready ? "refused" : "not ready");
    console_.SetPrinterReady(ready);
    console_.SetPrinterRefuses(ready);
    std::string popupText;
    tui::keyProc = [&](uint8_t&) {
      if (popupText.empty() && console_.CharAt(28, 16) == 0xC9) popupText = console_.Bytes(29, 17, 24);
    };
    Keys({'p', ' ', 'x'});
    RunAnnouncement();
    tui::keyProc = [](uint8_t&) {};
    EXPECT_EQ(popupText, "the printer is not ready");
    EXPECT_EQ(console_.Printed(), "");
    EXPECT_EQ(console_.Bytes(4, 4, 28), "Other programs from MEROVANE");
    EXPECT_TRUE(console_.ScriptEmpty());
  }

  // Ready: the form goes out in raw bytes, a page of CR LF lines ending in a
  // form feed, and the next key leaves.
  console_.SetPrinterReady(true);
  console_.SetPrinterRefuses(false);
  Keys({'P', tui::kKeyEnter});
  RunAnnouncement();
  const std::string& form = console_.Printed();
  ASSERT_FALSE(form.empty());
  EXPECT_EQ(form.back(), '\f');
  EXPECT_NE(form.find("Name"), std::string::npos);
  EXPECT_EQ(form.find('\n'), form.find("\r\n") + 1);
  EXPECT_TRUE(console_.ScriptEmpty());
}

}  // namespace
}  // namespace oq::shell
