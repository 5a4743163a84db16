// PlayAcrostic on a real puzzle file through the headless console: the start
// screen, every key's redraw, the leaving keys, practice mode's beep, help,
// reset, hint, and the save that writes one record in place and resumes.
#include "player/play_loop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "play_fixture.h"
#include "puzzle/globals.h"
#include "tui/keyboard.h"

namespace oq::player {
namespace {

using puzzle::WorkingRecord;
using testing::FourRowAcrostic;
using testing::ThreeRowAcrostic;

constexpr uint8_t kSpace = tui::kKeySpace;
constexpr uint8_t kUp = tui::kKeyUp;
constexpr uint8_t kDown = tui::kKeyDown;
constexpr uint8_t kLeft = tui::kKeyLeft;
constexpr uint8_t kRight = tui::kKeyRight;
constexpr uint8_t kEsc = tui::kKeyEsc;

const std::string kKeyLine =
    "     F1-Help  F2-Reset  F5-Train  F6-Cheat  F7-Auto  F9-Save  F10/Esc-Quit      ";

class PlayLoopTest : public testing::PlayTest {
 protected:
  // Checks the screen against the record whenever the loop reads a key, that
  // is after the previous key's work is drawn.
  void WatchEveryKey() {
    tui::keyProc = [this](uint8_t& code) {
      ExpectScreenMatchesRecord("before key " + std::to_string(code) + " #" + std::to_string(++keysRead_));
      EXPECT_EQ(console.Bytes(1, 25, 80), kKeyLine);
      EXPECT_EQ(console.Shape(), platform::CursorShape::Hidden);
    };
  }
  int keysRead_ = 0;
};

TEST_F(PlayLoopTest, StartScreenForThreeAndFourRows) {
  for (int rows : {3, 4}) {
    SCOPED_TRACE(rows);
    OpenFileOf({rows == 3 ? ThreeRowAcrostic() : FourRowAcrostic()});
    Key(kEsc);
    PlayAcrostic(1);
    ExpectScreenMatchesRecord("start");
    EXPECT_EQ(WorkingRecord().cell(1, 5).highlight, 1);
    EXPECT_EQ(ScreenAttr(1, 5), 0x4E);
    EXPECT_EQ(console.Bytes(1, 25, 80), kKeyLine);
    EXPECT_EQ(console.Attrs(28, 25, 5), std::string(5, '\x0F'));
    EXPECT_NE(console.RowText(1).find(" This ACROSTIC was created by ANNE AUTHOR "), std::string::npos);
    EXPECT_EQ(console.Shape(), platform::CursorShape::Hidden);
    puzzle::ClosePuzzleFile();
  }
}

// A long mixed script over both sizes: after every key the screen shows what
// the record holds, so no move forgets to redraw a cell.
TEST_F(PlayLoopTest, EveryMoveIsRedrawn) {
  const std::vector<uint8_t> script = {
      kSpace, kDown, kSpace, kUp, kUp, kUp, kSpace, kSpace, kSpace, kLeft, kSpace, kRight, kDown, kDown,
      kSpace, kUp, kUp, kUp, kUp, kUp, kSpace, tui::kKeyF6, kRight, kRight, kSpace, kUp, kUp, kSpace,
      kDown, kDown, kDown, kSpace, kUp, kUp, kUp, kUp, kSpace, tui::kKeyEnter, kLeft, kLeft, kUp,
      tui::kKeyF6, tui::kKeyF6, kDown, kSpace, kRight};
  for (int rows : {3, 4}) {
    SCOPED_TRACE(rows);
    keysRead_ = 0;
    OpenFileOf({rows == 3 ? ThreeRowAcrostic() : FourRowAcrostic()});
    Keys(script);
    Key(kEsc);
    WatchEveryKey();
    PlayAcrostic(1);
    EXPECT_EQ(keysRead_, static_cast<int>(script.size()) + 1);
    tui::keyProc = [](uint8_t&) {};
    puzzle::ClosePuzzleFile();
  }
}

TEST_F(PlayLoopTest, CarryPutDownAndTakeBackOnScreen) {
  OpenFileOf({ThreeRowAcrostic()});
  Keys({kDown, kDown, kSpace, kUp, kUp, kUp, kUp, kUp, kSpace});
  Key(kEsc);
  PlayAcrostic(1);
  EXPECT_EQ(ScreenChar(1, 1), 'A');
  EXPECT_EQ(ScreenAttr(1, 1), 0x4E);
  EXPECT_EQ(ScreenChar(1, 7), ' ');
  EXPECT_EQ(ScreenAttr(1, 7), 0x70);

  Keys({kDown, kDown, kSpace, kUp, kUp, kUp, kUp, kUp, kSpace, kSpace, kLeft});
  Key(kEsc);
  PlayAcrostic(1);
  EXPECT_EQ(ScreenChar(1, 1), ' ');
  EXPECT_EQ(ScreenChar(1, 7), 'A');
  EXPECT_EQ(ScreenAttr(11, 1), 0x4E);
}

TEST_F(PlayLoopTest, LeavingKeysEndPlayWithoutWriting) {
  struct Leave {
    const char* name;
    bool mouse;
    std::function<void(testing::PlayTest&, testing::WatchedConsole&)> script;
  };
  const std::vector<Leave> leaves = {
      {"Esc", false, [](testing::PlayTest&, testing::WatchedConsole& c) { c.Char(27, c.NowMs() + 1000); }},
      {"F10", false, [](testing::PlayTest&, testing::WatchedConsole& c) { c.Scan(68, c.NowMs() + 1000); }},
      {"Alt-0 for F10", false, [](testing::PlayTest&, testing::WatchedConsole& c) { c.Scan(129, c.NowMs() + 1000); }},
      {"RightButton", true,
       [](testing::PlayTest&, testing::WatchedConsole& c) { c.Click(platform::kRightButton, c.NowMs() + 1000); }},
  };
  for (const Leave& leave : leaves) {
    SCOPED_TRACE(leave.name);
    OpenFileOf({ThreeRowAcrostic()});
    const testing::Bytes before = FileBytes();
    if (leave.mouse) WithMouse();
    Keys({kSpace, kDown, kSpace});  // moves that are not saved
    leave.script(*this, console);
    PlayAcrostic(1);
    EXPECT_TRUE(console.ScriptEmpty());
    EXPECT_EQ(FileBytes(), before);
    puzzle::ClosePuzzleFile();
  }
  // Playing again shows the position as stored.
  OpenFileOf({ThreeRowAcrostic()});
  Key(kEsc);
  PlayAcrostic(1);
  EXPECT_EQ(ScreenChar(1, 5), 'P');
  EXPECT_EQ(ScreenChar(1, 6), 'R');
}

TEST_F(PlayLoopTest, PracticeModeBeepsAndShowsTrain) {
  OpenFileOf({ThreeRowAcrostic()});
  // Column 3: S from pool row 5 offered to square 2 (an I).
  Keys({tui::kKeyF5, kRight, kRight, kSpace, kUp, kUp, kSpace});
  Key(kEsc);
  PlayAcrostic(1);
  ASSERT_EQ(console.Tones().size(), 1u);
  EXPECT_EQ(console.Tones()[0].hz, 220);
  EXPECT_EQ(console.Tones()[0].ms, 200);
  EXPECT_EQ(ScreenChar(3, 2), ' ');
  EXPECT_EQ(ScreenChar(3, 5), ' ');  // still held
  EXPECT_EQ(console.Attrs(28, 25, 5), std::string(5, '\x4E'));
  EXPECT_EQ(console.Attrs(1, 25, 27), std::string(27, '\x0F'));
  EXPECT_EQ(console.Attrs(33, 25, 48), std::string(48, '\x0F'));

  // A full correct grid shows no message; the loop waits for a leaving key.
  for (int i = 0; i < 30; ++i) Key(tui::kKeyF6);
  Key('x', 5000);
  Key(kEsc, 6000);
  PlayAcrostic(1);
  EXPECT_EQ(console.NowMs(), 6000);
  for (int c = 1; c <= 11; ++c)
    for (int r = 1; r <= 3; ++r) {
      const puzzle::Cell& g = WorkingRecord().cell(c, r);
      EXPECT_EQ(ScreenChar(c, r), g.answer == ' ' ? puzzle::kBlankSquare : g.answer);
    }
  EXPECT_EQ(console.Bytes(1, 25, 80), kKeyLine);
}

TEST_F(PlayLoopTest, HelpWindowAndItsTimeOut) {
  OpenFileOf({ThreeRowAcrostic()});
  std::string board;
  std::vector<std::string> shown;
  tui::keyProc = [&](uint8_t& code) {
    if (code == tui::kKeyF1) board = ScreenImage();
  };
  console.onDelay = [&](int64_t, int) {
    if (shown.empty()) {
      for (int r = 6; r <= 16; ++r) shown.push_back(console.Bytes(10, r, 61));
      EXPECT_EQ(console.AttrAt(11, 7), 0x30);
    }
  };
  Key(tui::kKeyF1);
  Key('x', 3000);
  Key(kEsc, 3001);
  PlayAcrostic(1);
  console.onDelay = nullptr;
  EXPECT_EQ(ScreenImage(), board);
  ASSERT_EQ(shown.size(), 11u);
  EXPECT_EQ(shown[1].substr(1, 47), "Use the Arrow keys or Mouse to move the Hilite.");
  EXPECT_EQ(shown[2].substr(1, 51), "Use the Space Bar, <ENTER> key or Mouse Left Button");
  EXPECT_EQ(shown[3].substr(1, 40), "    to pick up and put down the letters.");
  EXPECT_EQ(shown[8].substr(1, 56), "F9 saves the current position to let you continue later.");
  EXPECT_EQ(shown[9].substr(1, 52), "F10, Esc or Mouse Right Button exits without saving.");
  EXPECT_EQ(shown[0], std::string(61, ' '));  // a plain box: style 5 has no frame characters

  // Without a key the help closes after 19.9 s: a Space just before is the
  // help's, a Space just after picks up the letter under the cursor.
  struct Timing {
    int64_t spaceAt;
    uint8_t poolCellAfter;
  };
  for (const Timing& t : {Timing{19850, 'P'}, Timing{19950, ' '}}) {
    SCOPED_TRACE(t.spaceAt);
    puzzle::ClosePuzzleFile();
    OpenFileOf({ThreeRowAcrostic()});
    const int64_t start = console.NowMs();
    Key(tui::kKeyF1, start);
    Key(kSpace, start + t.spaceAt);
    Key(kEsc, start + 25000);
    PlayAcrostic(1);
    EXPECT_EQ(ScreenChar(1, 5), t.poolCellAfter);
    EXPECT_EQ(WorkingRecord().cell(1, 5).shown, t.poolCellAfter);
  }
}

// Alt-1 opens the help as F1 does, for terminals that keep F1 for their own.
TEST_F(PlayLoopTest, AltOneOpensTheHelp) {
  OpenFileOf({ThreeRowAcrostic()});
  std::string help;
  console.onDelay = [&](int64_t, int) {
    if (help.empty()) help = console.Bytes(11, 7, 47);
  };
  console.Scan(120);
  Key('x', 3000);
  Key(kEsc, 3001);
  PlayAcrostic(1);
  console.onDelay = nullptr;
  EXPECT_EQ(help, "Use the Arrow keys or Mouse to move the Hilite.");
  EXPECT_TRUE(console.ScriptEmpty());
}

// An ordinary right click on the help: the button is still down when the
// help closes, and must not go on to leave the board and lose the moves.
TEST_F(PlayLoopTest, RightClickThatClosesTheHelpStaysOnTheBoard) {
  OpenFileOf({ThreeRowAcrostic()});
  WithMouse();
  Keys({kDown, kDown, kSpace, kUp, kUp, kUp, kUp, kUp, kSpace, tui::kKeyF1});
  console.MouseButton(platform::kRightButton, true, 300);
  console.MouseButton(platform::kRightButton, false, 600);
  Key(tui::kKeyF9, 800);
  Key(kEsc, 900);
  PlayAcrostic(1);
  EXPECT_TRUE(console.ScriptEmpty());
  EXPECT_EQ(RecordIn(FileBytes(), 1).cell(1, 1).shown, 'A') << "the move was saved by the F9 after the help";
}

// The screen cell of cell (c, r) of the three-row acrostic.
std::pair<int, int> OnScreen(int c, int r) {
  const puzzle::AcrosticRecord record = ThreeRowAcrostic();
  return {record.cell(c, r).screenColumn, record.cell(c, r).screenRow};
}

// By clicks alone: P picked up in column 1 and aimed at a square of column
// 3, which sends it home; S carried into column 3's first square; a press on
// the key line, which is no cell, acting on the cursor's square as Space
// does; S put into the second square.
TEST_F(PlayLoopTest, ClicksAloneMoveLetters) {
  OpenFileOf({ThreeRowAcrostic()});
  WithMouse();
  WatchEveryKey();
  int64_t t = 0;
  for (auto [c, r] : {std::pair{1, 5}, {3, 1}, {3, 5}, {3, 1}}) {
    auto [x, y] = OnScreen(c, r);
    console.ClickAt(x, y, t += 500);
  }
  console.ClickAt(10, 25, t += 500);
  for (auto [c, r] : {std::pair{3, 5}, {3, 2}}) {
    auto [x, y] = OnScreen(c, r);
    console.ClickAt(x, y, t += 500);
  }
  Key(kEsc, t += 500);
  PlayAcrostic(1);
  EXPECT_EQ(keysRead_, 8);
  EXPECT_EQ(ScreenChar(1, 5), 'P');
  EXPECT_EQ(ScreenChar(3, 1), ' ') << "the press on the key line took S back";
  EXPECT_EQ(ScreenChar(3, 2), 'S');
  EXPECT_EQ(ScreenChar(3, 5), ' ');
  EXPECT_EQ(WorkingRecord().cell(3, 2).origin, 5);
  EXPECT_EQ(ScreenAttr(3, 2), 0x4E) << "the cursor is on the last square clicked";
}

// Held down on a square, the button puts the held letter there once; its
// repeats would take the letter back out and put nothing in.
TEST_F(PlayLoopTest, AButtonHeldOnASquareActsOnce) {
  OpenFileOf({ThreeRowAcrostic()});
  WithMouse();
  auto [poolX, poolY] = OnScreen(3, 5);
  auto [squareX, squareY] = OnScreen(3, 1);
  console.ClickAt(poolX, poolY, 100);
  console.PointAt(squareX, squareY, 1000);
  console.MouseButton(platform::kLeftButton, true, 1000);
  console.MouseButton(platform::kLeftButton, false, 2500);
  Key(kEsc, 3000);
  PlayAcrostic(1);
  EXPECT_EQ(ScreenChar(3, 1), 'S');
  EXPECT_EQ(ScreenChar(3, 5), ' ');
}

TEST_F(PlayLoopTest, ResetWhileHoldingInPracticeMode) {
  OpenFileOf({ThreeRowAcrostic()});
  const testing::Bytes before = FileBytes();
  // A letter placed, practice on, another letter held, then F2; then Up to
  // square 1 of column 1 and Space: nothing is held, so nothing goes down.
  WatchEveryKey();
  Keys({kDown, kDown, kSpace, kUp, kUp, kUp, kUp, kUp, kSpace, tui::kKeyF5, kDown, kSpace, tui::kKeyF2, kUp,
        kUp, kUp, kSpace});
  Key(kEsc);
  PlayAcrostic(1);
  const puzzle::AcrosticRecord start = ThreeRowAcrostic();
  for (int c = 1; c <= 11; ++c)
    for (int r : {1, 2, 3, 5, 6, 7}) EXPECT_EQ(WorkingRecord().cell(c, r).shown, start.cell(c, r).shown) << c << "," << r;
  EXPECT_EQ(console.Attrs(28, 25, 5), std::string(5, '\x0F'));
  EXPECT_EQ(FileBytes(), before);
}

TEST_F(PlayLoopTest, HintFillsAndRedrawsOneColumn) {
  OpenFileOf({ThreeRowAcrostic()});
  Keys({tui::kKeyF6, tui::kKeyF6});
  Key(kEsc);
  PlayAcrostic(1);
  // A (column 1, from pool row 7), then S (column 3, from pool row 5).
  EXPECT_EQ(ScreenChar(1, 1), 'A');
  EXPECT_EQ(ScreenChar(1, 7), ' ');
  EXPECT_EQ(ScreenChar(3, 1), 'S');
  EXPECT_EQ(ScreenChar(3, 5), ' ');
  EXPECT_EQ(ScreenAttr(1, 5), 0x4E);  // the cursor did not move
  ExpectScreenMatchesRecord("after hints");
}

TEST_F(PlayLoopTest, SaveWritesOneRecordInPlaceAndResumes) {
  puzzle::AcrosticRecord other = testing::MakeAcrostic({"AB", "C ", "DE"}, "Z");
  OpenFileOf({other, ThreeRowAcrostic(), FourRowAcrostic()});
  const testing::Bytes before = FileBytes();
  // Two letters placed, practice on, saved; then a pick-up left unsaved.
  Keys({kDown, kDown, kSpace, kUp, kUp, kUp, kUp, kUp, kSpace, tui::kKeyF6, tui::kKeyF5, tui::kKeyF9,
        kRight, kDown, kDown, kDown, kSpace});
  Key(kEsc);
  PlayAcrostic(2);
  const testing::Bytes after = FileBytes();
  ASSERT_EQ(after.size(), before.size());
  for (int n : {0, 1, 3}) EXPECT_EQ(RecordBytes(after, n), RecordBytes(before, n)) << "record " << n;
  const puzzle::AcrosticRecord saved = RecordIn(after, 2);
  EXPECT_EQ(saved.cell(1, 1).shown, 'A');
  EXPECT_EQ(saved.cell(1, 1).origin, 7);
  EXPECT_EQ(saved.cell(3, 1).shown, 'S');
  EXPECT_EQ(saved.cell(3, 1).origin, 5);
  EXPECT_EQ(saved.cell(2, 5).shown, 'T');  // the unsaved pick-up
  for (int c = 1; c <= 38; ++c)
    for (int r = 1; r <= 8; ++r) EXPECT_EQ(saved.cell(c, r).highlight, 0) << c << "," << r;

  // Resumed: the saved position, the cursor home and practice mode off.
  Key(kEsc);
  PlayAcrostic(2);
  EXPECT_EQ(ScreenChar(1, 1), 'A');
  EXPECT_EQ(ScreenChar(3, 1), 'S');
  EXPECT_EQ(ScreenChar(2, 5), 'T');
  EXPECT_EQ(ScreenAttr(1, 5), 0x4E);
  EXPECT_EQ(console.Attrs(28, 25, 5), std::string(5, '\x0F'));
  ExpectScreenMatchesRecord("resumed");
}

TEST_F(PlayLoopTest, SaveWhileHoldingPutsTheLetterBackFirst) {
  OpenFileOf({ThreeRowAcrostic()});
  // P held from pool row 5, F9, then Up to square 1 and Space: nothing is
  // held any more, so square 1 stays empty.
  WatchEveryKey();
  Keys({kSpace, tui::kKeyF9, kUp, kUp, kUp, kSpace});
  Key(kEsc);
  PlayAcrostic(1);
  const puzzle::AcrosticRecord saved = RecordIn(FileBytes(), 1);
  EXPECT_EQ(saved.cell(1, 5).shown, 'P');
  EXPECT_EQ(ScreenChar(1, 5), 'P');
  EXPECT_EQ(WorkingRecord().cell(1, 1).shown, ' ');
  EXPECT_TRUE(saved == ThreeRowAcrostic());
}

}  // namespace
}  // namespace oq::player
